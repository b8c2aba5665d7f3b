// The link to the input method, through which the conversion window follows the caret.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace tavorix {

// One per process; empty where the platform has no input method, and then typing works as before
// with the conversion window wherever the input method puts it.
struct InputMethodLink {
  bool open = false;
};

inline InputMethodLink& TheInputMethodLink() {
  static constinit InputMethodLink link;
  return link;
}

// Opens the link when the platform has an input method; false (silently) when it has none.
bool OpenInputMethodLink();
// Places the conversion window at x, y in pixels of the window's client area; the link is open.
void PlaceLinkedConversionWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y);
// PlaceLinkedConversionWindow with the link open, nothing without one. Inline: the caret follows
// every typed key, and mostly there is no link.
inline void PlaceConversionWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y) {
  if (TheInputMethodLink().open) PlaceLinkedConversionWindow(window, x, y);
}
void CloseInputMethodLink();

}  // namespace tavorix
