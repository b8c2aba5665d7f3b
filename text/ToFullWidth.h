// The full-width form of a text, in which every character is double-byte.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

// The longest text whose full-width form (at most twice as long) is still a text.
constexpr std::int32_t kMaxFullWidthInput = 1073741823;

// Double-byte characters are kept; ASCII and half-width katakana become their full-width forms,
// a half-width voiced or semi-voiced mark joins a voiceable katakana before it, and every other
// byte (controls, 0x80, 0xFD-0xFF, a lead byte that ends the text) becomes ■. Raises 15 for a text
// longer than kMaxFullWidthInput.
TextString ToFullWidth(const TextString& text);

}  // namespace tavorix
