// The pieces of the frame lines of the terminal's own boxes and menus. They are the backend's
// decoration, not text of a window: where the terminal shows line characters one column wide they
// take a cell each, as codes of their own above the single bytes; where it shows them two columns
// wide (a Japanese double-byte character set) the boxes draw the code page 932 characters instead.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/terminal/TerminalTexts.h"

namespace tavorix::platform::terminal {

enum class FramePiece : std::uint8_t {
  TopLeft,
  TopRight,
  BottomRight,
  BottomLeft,
  Horizontal,
  Vertical,
  LeftTee,
  RightTee,
};
inline constexpr int kFramePieces = 8;

// A cell's code for a one-cell piece.
inline constexpr std::uint16_t kFramePieceCode = 0x100;
constexpr std::uint16_t FramePieceCode(FramePiece piece) {
  return static_cast<std::uint16_t>(kFramePieceCode + static_cast<int>(piece));
}
constexpr bool IsFramePieceCode(std::uint16_t code) {
  return code >= kFramePieceCode && code < kFramePieceCode + kFramePieces;
}

// The line character of each piece in code page 932, and the plain ASCII that stands in for it in
// a character set without line characters.
struct FramePieceForms {
  std::string_view cp932;
  char ascii;
};
inline constexpr std::array<FramePieceForms, kFramePieces> kFramePieceForms = {{
    {texts::kBoxTopLeft, '+'},
    {texts::kBoxTopRight, '+'},
    {texts::kBoxBottomRight, '+'},
    {texts::kBoxBottomLeft, '+'},
    {texts::kBoxHorizontal, '-'},
    {texts::kBoxVertical, '|'},
    {texts::kBoxLeftTee, '+'},
    {texts::kBoxRightTee, '+'},
}};

}  // namespace tavorix::platform::terminal
