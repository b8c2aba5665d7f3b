// Typed text in the terminal's character set becomes code page 932 characters. A character may
// arrive split over several reads; one without a code page 932 form cannot be typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/CharsetConverter.h"
#include "platform/terminal/InputEvent.h"

namespace tavorix::platform::terminal {

class TypedText {
 public:
  explicit TypedText(const std::string& codeset);

  void Feed(std::string_view bytes, std::vector<InputEvent>& out);
  // Something other than text came: a character still incomplete is lost.
  void Interrupt(std::vector<InputEvent>& out);

 private:
  void Emit(char32_t u, std::vector<InputEvent>& out);

  CharsetConverter toUnicode_;
  CharsetConverter toCodePage_;
  std::string pending_;
};

}  // namespace tavorix::platform::terminal
