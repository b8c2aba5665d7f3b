// The caret belongs to the input layer, yet every change of the cursor or the cells moves it: a
// write hides it first and shows it at the new cursor after, and painting shows it again. The
// runtime fills this in at start-up with the input layer's caret; without it the screen leaves
// the caret alone.
#pragma once

#include "platform/Platform.h"

namespace tavorix {

struct CaretHooks {
  // When the caret is wanted and the window has the focus: shows it at the cursor (show) or hides
  // it.
  void (*refreshCaret)(platform::WindowHandle window, bool show) = nullptr;
};

CaretHooks& TheCaretHooks();

inline void RefreshScreenCaret(platform::WindowHandle window, bool show) {
  if (const auto refresh = TheCaretHooks().refreshCaret) refresh(window, show);
}

}  // namespace tavorix
