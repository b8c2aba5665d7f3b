// Where a lower layer lets a higher one act, it offers a small table of hooks, filled in here.
// Process-wide: the break's report and pause (base, filled by the runtime), before the main form
// is made. Per window: the text screen's callbacks (screen), filled when the window's record is
// made with the immediate drawing (screen) and the caret (input).
#pragma once

#include "screen/TextScreen.h"

namespace tavorix {

void ConnectLayers();

// The window's text screen reports its changes to the immediate drawing and to the caret, and the
// rows that scroll off its top to the screen transcript when there is one; at the end of each
// update what was drawn is put on the screen.
void ConnectTextScreen(TextScreen& screen);

}  // namespace tavorix
