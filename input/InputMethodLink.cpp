#include "input/InputMethodLink.h"

namespace tavorix {

InputMethodLink& TheInputMethodLink() {
  static InputMethodLink link;
  return link;
}

bool OpenInputMethodLink() {
  InputMethodLink& link = TheInputMethodLink();
  link.open = platform::ThePlatform().Caret().HasInputMethod();
  return link.open;
}

void PlaceConversionWindow(platform::WindowHandle window, std::int32_t x, std::int32_t y) {
  if (!TheInputMethodLink().open) return;
  platform::ThePlatform().Caret().PlaceConversionWindow(window, {x, y});
}

void CloseInputMethodLink() {
  TheInputMethodLink() = {};
}

}  // namespace tavorix
