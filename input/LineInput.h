// The input statement: a prompt, one line edited in place, and its fields into text variables.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/Platform.h"
#include "text/TextString.h"

namespace tavorix {

// How the statement was written: no prompt text, the prompt text alone, or the prompt text
// followed by "? ".
enum PromptForm : std::int16_t { kPromptNone = 0, kPromptText = 1, kPromptQuestion = 2 };

// The statement as every attempt shows it again.
struct LineInputRequest {
  static constexpr std::uint8_t kWritePrompt = 0x01;
  static constexpr std::uint8_t kWriteQuestion = 0x02;
  static constexpr std::size_t kPromptLimit = 255;

  platform::WindowHandle target = 0;
  std::uint8_t promptMode = 0;
  std::array<char, kPromptLimit + 1> prompt{};  // zero-terminated
};

LineInputRequest& TheLineInputRequest();

// Shows the prompt, reads one line on device 0 (the main window) and stores one field in each
// target, asking again as long as the fields do not fit the targets. The prompt is ignored for
// form 0 and cut to its first 255 bytes (whole characters) otherwise.
void LineInput(std::int16_t device, const TextString& prompt, std::int16_t promptForm,
               std::initializer_list<TextString*> targets);

}  // namespace tavorix
