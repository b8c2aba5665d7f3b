#include "platform/terminal/TerminalModes.h"

#include <string_view>

namespace tavorix::platform::terminal {
namespace {

// Presses, releases and the wheel reported in SGR form for the whole run; motion is not asked for.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

}  // namespace

std::string EnterModesSequence(const TerminalTraits& traits) {
  std::string setup;
  if (!traits.linuxConsole) setup += "\x1b[?1049h\x1b[22;0t";
  setup += "\x1b[?7l\x1b[?2004h\x1b[0m\x1b[?25l";
  setup += kMouseOn;
  return setup;
}

std::string LeaveModesSequence(const TerminalTraits& traits) {
  std::string restore;
  restore += kMouseOff;
  restore += "\x1b[?2004l\x1b[0m";
  // The terminal's own cursor shape again, in place of the caret's bar.
  if (!traits.linuxConsole) restore += "\x1b[0 q";
  restore += traits.linuxConsole ? "\x1b[H\x1b[2J" : "\x1b[?1049l\x1b[23;0t";
  // Modes after the switch back, for terminals that keep them per screen.
  restore += "\x1b[?7h\x1b[?25h";
  return restore;
}

}  // namespace tavorix::platform::terminal
