// The break: Ctrl+C or Ctrl+Break stops the program with a report.
#pragma once

namespace tavorix {

// Marks the break as pending when it is enabled; the keyboard handler calls it for character
// code 3.
void RaiseBreak();

// Ends the program with the break report when the break is enabled; returns without effect
// otherwise.
void HandleBreak();

// The report and its pause belong to the runtime, which fills this in at start-up; without it a
// break ends the program without a report.
struct BreakHooks {
  void (*showBreakPause)() = nullptr;
};

BreakHooks& TheBreakHooks();

}  // namespace tavorix
