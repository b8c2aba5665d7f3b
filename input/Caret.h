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
// A change of the screen's text that ends with the caret wanted at the cursor: HoldCaret turns
// the wish off for the screen's updates while the platform's caret stays as it is (every display
// keeps it off the pixels it draws), and ShowCaretAgain turns it on and shows the caret afresh at
// the cursor, the platform hearing once of what a hide and a show would have told it. Where the
// caret was not wanted when held, it is simply turned on at the end (held is HoldCaret's answer).
bool HoldCaret(TextScreen& screen);
void ShowCaretAgain(TextScreen& screen, bool held);

// Fills in the cursor's entries of a text screen's callbacks: the caret hides while an update
// changes the screen and shows at the cursor when it ends, and shows again after painting.
void ConnectCaret(ScreenCallbacks& callbacks);

// The window got the keyboard focus: the caret is made, and shown when it is wanted.
void HandleFocusGained(platform::WindowHandle window);
// The window lost the keyboard focus: the caret goes with it.
void HandleFocusLost(platform::WindowHandle window);

}  // namespace tavorix
