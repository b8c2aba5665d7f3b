// The caret: a solid bar, 2 pixels wide and one cell high, at the cursor of the text screen while
// the caret is wanted and the window has the focus.
#pragma once

#include "platform/Platform.h"
#include "screen/ScreenCallbacks.h"

namespace tavorix {

// When the caret is wanted and the window has the focus: shows it at the cursor (show) or hides
// it. Otherwise nothing.
void RefreshCaret(platform::WindowHandle window, bool show);
// Turns the wish for a caret on or off; with the focus the caret shows or hides at once.
void SetCaretWanted(platform::WindowHandle window, bool on);
void SetCaretWanted(TextScreen& screen, bool on);

// Fills in the cursor's entries of a text screen's callbacks: the caret hides while an update
// changes the screen and shows at the cursor when it ends, and shows again after painting.
void ConnectCaret(ScreenCallbacks& callbacks);

// The window got the keyboard focus: the caret is made, and shown when it is wanted.
void HandleFocusGained(platform::WindowHandle window);
// The window lost the keyboard focus: the caret goes with it.
void HandleFocusLost(platform::WindowHandle window);

}  // namespace tavorix
