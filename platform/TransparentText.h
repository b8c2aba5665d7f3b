// The one rule for text drawn without its background, which every backend's canvas follows.
#pragma once

#include <cstdint>

#include "platform/Cp932.h"

namespace tavorix::platform {

// Whether a character (`CharacterCode`) drawn without its background changes the cells it lands
// on. A blank leaves no ink, so what was drawn there before stays visible. A full-width blank
// over cells that show nothing is kept as text all the same: whoever reads the text back (a copy
// from the terminal, the transcript of a pipe run) then finds "　" where the program wrote it.
// `cellsShowNothing()` says whether the character's cells show nothing but their fill; it is
// asked only for a full-width blank.
template <typename CellsShowNothing>
constexpr bool TransparentCharacterChangesCells(std::uint16_t code,
                                                CellsShowNothing cellsShowNothing) {
  if (code == kBlankCode) return false;
  if (code == kFullWidthBlankCode) return cellsShowNothing();
  return true;
}

}  // namespace tavorix::platform
