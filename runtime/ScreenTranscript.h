// The screen of a run as text, for a reader outside the window (a pipe run's standard output):
// each row of the main form's grid as it scrolls off the top, and when the form goes, its last
// grid up to its last row that holds anything. A row is given as the code page 932 bytes of its
// cells without the trailing blanks; a cell that holds byte 0 counts as a blank.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/TextScreen.h"

namespace tavorix {

class ScreenTranscript {
 public:
  virtual ~ScreenTranscript() = default;
  virtual void Row(std::string_view row) = 0;
  // The last grid when the form goes, its rows in order; by default each is one more row.
  virtual void LastGrid(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) Row(row);
  }
};

// The transcript that the main form's rows go to; nullptr: none (the process reset clears it).
void SetScreenTranscript(ScreenTranscript* transcript);

// Connects the text screen's rows that scroll off the top to the transcript, if one is set.
void ConnectScreenTranscript(ScreenCallbacks& callbacks);

// The window's last grid goes to the transcript, if one is set and the window is the main form.
void TranscribeLastGrid(const TextScreen& screen);

}  // namespace tavorix
