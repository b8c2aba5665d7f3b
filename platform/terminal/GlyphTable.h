// What each code page 932 character looks like in the terminal's character set: its bytes there,
// and whether the terminal can be trusted to advance by the character's width in cells.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/Cell.h"
#include "platform/terminal/FramePieces.h"

namespace tavorix::platform::terminal {

struct Glyph {
  std::array<char, 7> text{};
  std::uint8_t length = 0;
  // The terminal may give this character another width than its cells (East Asian ambiguous
  // characters, and every single byte beyond ASCII and the half-width kana): the cells it covers
  // are erased first and the next cell is placed explicitly.
  bool reposition = false;
  // No form in the terminal: a visible stand-in of the same width.
  bool substitute = false;

  std::string_view Text() const { return {text.data(), length}; }
};

class GlyphMaker;

// Made once per terminal; every single byte and every double-byte code has its entry, made the
// first time that code is shown: a run shows few of the codes, and making all of them would take
// most of its start.
class GlyphTable {
 public:
  // `codeset` is the terminal's character set as the C library names it ("UTF-8", "EUC-JP", ...).
  static GlyphTable Build(const std::string& codeset);
  ~GlyphTable();
  GlyphTable(GlyphTable&&) noexcept;
  GlyphTable& operator=(GlyphTable&&) noexcept;

  // A single-byte character; a lead byte standing alone gets its stand-in here.
  const Glyph& Single(std::uint8_t byte) const;
  // A double-byte character: lead byte << 8 | trail byte.
  const Glyph& Double(std::uint16_t code) const;
  // The glyph a cell shows: the character of a single or left cell (a right cell shows nothing),
  // or a piece of a frame line.
  const Glyph& ForCell(const Cell& cell) const;
  // How many columns the terminal gives a frame line's piece: 1 (a cell of its own, drawn with
  // the terminal's line characters or with ASCII) or 2 (the code page 932 line characters, in a
  // character set where they are double-byte characters).
  int FrameColumns() const { return frameColumns_; }

 private:
  using TrailBytes = std::array<Glyph, 256>;
  static constexpr int kLeadBytes = 60;

  GlyphTable();

  std::unique_ptr<GlyphMaker> maker_;
  // Entries not made yet have no text: every entry made has some, its character or a stand-in.
  mutable std::array<Glyph, 256> single_{};
  std::array<Glyph, kFramePieces> frame_{};
  Glyph missingSingle_;
  Glyph missingDouble_;
  int frameColumns_ = 1;
  // The trail bytes of each lead byte, there once a code of that lead byte was asked for.
  mutable std::array<std::unique_ptr<TrailBytes>, kLeadBytes> rows_;
};

}  // namespace tavorix::platform::terminal
