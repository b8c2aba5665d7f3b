#include "input/Caret.h"

#include "screen/TextScreen.h"

namespace tavorix {

namespace {

// The caret goes to the cursor's cell in the window, and the input method's conversion window
// with it, so composed text shows where it will be inserted.
void ShowCaretAtCursor(platform::WindowHandle window, const ScreenState& state) {
  const platform::Point at{(state.cursorColumn - state.viewOrigin.column) * state.cellSize.width,
                           (state.cursorRow - state.viewOrigin.row) * state.cellSize.height};
  platform::Platform& platform = platform::ThePlatform();
  platform.PlaceConversionWindow(window, at);
  platform.SetCaretPos(at);
  platform.ShowCaret(window);
}

}  // namespace

void RefreshCaret(platform::WindowHandle window, bool show) {
  const ScreenState* state = FindScreenState(window);
  if (state == nullptr || state->caretVisible == 0) return;
  if (show) {
    ShowCaretAtCursor(window, *state);
  } else {
    platform::ThePlatform().HideCaret(window);
  }
}

void SetCaretWanted(platform::WindowHandle window, bool on) {
  ScreenState* state = FindScreenState(window);
  if (state == nullptr || (state->caretVisible != 0) == on) return;
  state->caretVisible = on ? 1 : 0;
  if (state->focus == 0) return;
  if (on) {
    ShowCaretAtCursor(window, *state);
  } else {
    platform::ThePlatform().HideCaret(window);
  }
}

}  // namespace tavorix
