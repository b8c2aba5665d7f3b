#include "input/Caret.h"

#include "input/InputMethodLink.h"
#include "screen/TextScreen.h"

namespace tavorix {

namespace {

constexpr std::int32_t kCaretWidth = 2;

// The pixel of the window where the cursor's cell begins.
platform::Point CursorPoint(const ScreenState& state) {
  return {(state.cursorColumn - state.viewOrigin.column) * state.cellSize.width,
          (state.cursorRow - state.viewOrigin.row) * state.cellSize.height};
}

// The caret goes to the cursor's cell in the window, and the input method's conversion window
// first, so composed text shows where it will be inserted.
void ShowCaretAtCursor(platform::WindowHandle window, const ScreenState& state) {
  const platform::Point at = CursorPoint(state);
  PlaceConversionWindow(window, at.x, at.y);
  platform::ThePlatform().Caret().ShowAt(window, at);
}

void ShowOrHide(platform::WindowHandle window, const ScreenState& state, bool show) {
  if (show) {
    ShowCaretAtCursor(window, state);
  } else {
    platform::ThePlatform().Caret().Hide(window);
  }
}

void RefreshCaret(const TextScreen& screen, bool show) {
  const ScreenState& state = screen.state;
  if (state.caretVisible != 0 && state.focus != 0) ShowOrHide(screen.window, state, show);
}

}  // namespace

void RefreshCaret(platform::WindowHandle window, bool show) {
  if (const TextScreen* screen = FindTextScreen(window)) RefreshCaret(*screen, show);
}

void SetCaretWanted(TextScreen& screen, bool on) {
  ScreenState& state = screen.state;
  if ((state.caretVisible != 0) == on) return;
  state.caretVisible = on ? 1 : 0;
  if (state.focus != 0) ShowOrHide(screen.window, state, on);
}

bool HoldCaret(TextScreen& screen) {
  const bool wanted = screen.state.caretVisible != 0;
  screen.state.caretVisible = 0;
  return wanted;
}

namespace {

// ShowCaretAgain with the input method linked: its conversion window goes to the point first.
[[gnu::noinline]] void ShowCaretAgainLinked(platform::WindowHandle window, platform::Point at) {
  PlaceLinkedConversionWindow(window, at.x, at.y);
  platform::ThePlatform().Caret().ShowAgainAt(window, at);
}

}  // namespace

void ShowCaretAgain(TextScreen& screen, bool held) {
  if (!held) {
    SetCaretWanted(screen, true);
    return;
  }
  ScreenState& state = screen.state;
  state.caretVisible = 1;
  if (state.focus == 0) return;
  const platform::Point at = CursorPoint(state);
  // Mostly no input method is linked: then the caret alone, without keeping anything for later.
  if (TheInputMethodLink().open) {
    ShowCaretAgainLinked(screen.window, at);
    return;
  }
  platform::ThePlatform().Caret().ShowAgainAt(screen.window, at);
}

void SetCaretWanted(platform::WindowHandle window, bool on) {
  if (TextScreen* screen = FindTextScreen(window)) SetCaretWanted(*screen, on);
}

void ConnectCaret(ScreenCallbacks& callbacks) {
  callbacks.beginUpdate = [](const TextScreen& screen) { RefreshCaret(screen, false); };
  callbacks.moveCursor = [](const TextScreen& screen, CellPosition, CellPosition) {
    RefreshCaret(screen, true);
  };
  callbacks.painted = [](const TextScreen& screen) { RefreshCaret(screen, true); };
}

void HandleFocusGained(platform::WindowHandle window) {
  ScreenState* state = FindScreenState(window);
  if (state == nullptr) return;
  state->focus = 1;
  platform::ThePlatform().Caret().Create(window, {kCaretWidth, state->cellSize.height});
  RefreshCaret(window, true);
}

void HandleFocusLost(platform::WindowHandle window) {
  ScreenState* state = FindScreenState(window);
  if (state == nullptr) return;
  RefreshCaret(window, false);
  state->focus = 0;
  platform::ThePlatform().Caret().Destroy();
}

}  // namespace tavorix
