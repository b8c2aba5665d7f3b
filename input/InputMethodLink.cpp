/*
 * Records on opening whether the platform's caret has an input method; while that flag is set, the
 * inline wrapper's positions reach the caret here.
 */
#include "input/InputMethodLink.h"

namespace tavorix {

bool OpenInputMethodLink() {
  InputMethodLink& link = TheInputMethodLink();
  link.open = platform::ThePlatform().Caret().HasInputMethod();
  return link.open;
}

void PlaceLinkedConversionWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y) {
  platform::ThePlatform().Caret().PlaceConversionWindow(window, {x, y});
}

void CloseInputMethodLink() {
  TheInputMethodLink() = {};
}

}  // namespace tavorix
