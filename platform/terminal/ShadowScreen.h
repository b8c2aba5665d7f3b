// What the terminal shows, cell by cell, and the flush that brings it to a new picture: only the
// changed cells are written, a colour sequence only where the colours change, scrolled rows moved
// by the terminal itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Grid.h"
#include "platform/terminal/CellCanvas.h"
#include "platform/terminal/GlyphTable.h"
#include "platform/terminal/TerminalColor.h"

namespace tavorix::platform::terminal {

// Rows top to bottom - 1 of the picture were moved by dy rows since the last flush.
struct ScrollHint {
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::int32_t dy = 0;
  bool operator==(const ScrollHint&) const = default;
};

class ShadowScreen {
 public:
  // With `barCursor` the cursor is asked to be a steady bar whenever it is shown, as the caret is;
  // otherwise it keeps the terminal's own shape.
  ShadowScreen(const GlyphTable& glyphs, ColorDepth depth, bool barCursor = true)
      : glyphs_(glyphs), depth_(depth), barCursor_(barCursor) {}

  // The terminal's contents, colours and cursor are unknown (at start, after a size change or a
  // return from the shell): the next flush clears the screen and writes everything.
  void Forget();
  // Appends to `out` what makes the terminal show `frame` (whose halves are settled), then places
  // the cursor at `cursor` and shows it, or hides it when there is none. `rows`, when given, marks
  // the rows that may have changed since the last flush besides the hints' moves: the others are
  // not compared.
  void Flush(const CellCanvas& frame, const std::vector<ScrollHint>& hints,
             const std::vector<char>* rows, std::optional<Point> cursor, std::string& out);

 private:
  struct Shown {
    Cell cell;
    bool known = false;
  };

  void Clear(const CellCanvas& frame, std::string& out);
  // Lets the terminal move the rows; false when it cannot (the move is as large as the area).
  bool Scroll(const CellCanvas& frame, const ScrollHint& hint, std::string& out);
  void FlushRow(const CellCanvas& frame, std::int32_t y, std::string& out);
  std::vector<char> DirtyCells(const CellCanvas& frame, std::int32_t y);
  void WriteCell(const CellCanvas& frame, std::int32_t x, std::int32_t y, std::string& out);
  void MoveTo(std::int32_t x, std::int32_t y, std::string& out);
  void SetColors(std::optional<Rgb> glyph, Rgb fill, std::string& out);
  Rgb Displayed(Rgb color);

  const GlyphTable& glyphs_;
  ColorDepth depth_;
  bool barCursor_;
  Grid<Shown> shown_;
  bool clearFirst_ = true;
  std::optional<std::int32_t> row_, column_;   // the terminal's cursor, as far as known
  std::optional<Rgb> glyphColor_, fillColor_;  // the colours in force, as displayed
  std::optional<bool> cursorVisible_;
  std::unordered_map<std::uint32_t, Rgb> displayed_;
};

}  // namespace tavorix::platform::terminal
