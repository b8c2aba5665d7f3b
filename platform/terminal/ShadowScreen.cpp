/*
 * Brings the terminal from what it last showed to a new frame by appending escape sequences and
 * glyph text to a string. A remembered grid of cells stands for the screen; scrolls move it, and
 * the rows to be looked at are then compared with the frame, so that only differing cells are
 * written. The cursor position, colours and cursor visibility in force are remembered too, an
 * unset value meaning unknown, and sequences that would change nothing are left out. Whatever is
 * sent must therefore be recorded in the same step, or later output builds on a wrong picture.
 */
#include "platform/terminal/ShadowScreen.h"

#include <cstdlib>

namespace tavorix::platform::terminal {
namespace {

// Two cells look the same on the terminal: blanks whatever their glyph colour.
bool SameLook(const Cell& a, const Cell& b) {
  if (a.IsBlank() && b.IsBlank()) return a.fill == b.fill;
  return a == b;
}

void AppendNumber(std::string& out, std::int32_t n) {
  out += std::to_string(n);
}

// Positions count from 0 here and from 1 in the sequence, and a column left out means the first:
// (4, 2) gives "CSI 3;5H", (0, 2) gives "CSI 3H".
void AppendCursorPosition(std::string& out, std::int32_t x, std::int32_t y) {
  out += "\x1b[";
  AppendNumber(out, y + 1);
  if (x > 0) {
    out += ';';
    AppendNumber(out, x + 1);
  }
  out += 'H';
}

}  // namespace

// The remembered cells may stay as they are, because the next Flush clears the screen and refills
// them before comparing anything.
void ShadowScreen::Forget() {
  clearFirst_ = true;
  row_.reset();
  column_.reset();
  glyphColor_.reset();
  fillColor_.reset();
  cursorVisible_.reset();
}

void ShadowScreen::Flush(const CellCanvas& frame, const std::vector<ScrollHint>& hints,
                         const std::vector<char>* rows, std::optional<Point> cursor,
                         std::string& out) {
  if (frame.GetSize() != shown_.GetSize()) {
    shown_ = Grid<Shown>(frame.GetSize());
    clearFirst_ = true;
  }
  // Without a row list every row is compared, though still only its differing cells are written.
  // In the loop over the hints, Scroll stands left of the || so that it runs for each hint even
  // when everyRow is already true.
  bool everyRow = rows == nullptr;
  if (clearFirst_) {
    Clear(frame, out);
    everyRow = true;
  } else {
    // A move the terminal could not make leaves the moved rows to be compared.
    for (const ScrollHint& hint : hints) everyRow = !Scroll(frame, hint, out) || everyRow;
  }
  for (std::int32_t y = 0; y < shown_.Height(); ++y) {
    const auto row = static_cast<std::size_t>(y);
    if (everyRow || (row < rows->size() && (*rows)[row])) FlushRow(frame, y, out);
  }

  // The cursor is placed last, since writing the rows moves it. An unknown visibility differs from
  // both true and false, so it is sent again after Forget.
  if (cursor && frame.Contains(cursor->x, cursor->y)) {
    MoveTo(cursor->x, cursor->y, out);
    if (cursorVisible_ != true) {
      // The shape is asked for each time, since the shell or another program may have changed it.
      if (barCursor_) out += "\x1b[6 q";
      out += "\x1b[?25h";
    }
    cursorVisible_ = true;
  } else {
    if (cursorVisible_ != false) out += "\x1b[?25l";
    cursorVisible_ = false;
  }
}

void ShadowScreen::Clear(const CellCanvas& frame, std::string& out) {
  // An empty screen has no cell (0, 0) to take the colour from.
  const Rgb fill = shown_.Width() > 0 && shown_.Height() > 0 ? frame.At(0, 0).fill : Rgb{};
  SetColors(std::nullopt, fill, out);
  out += "\x1b[H\x1b[2J";
  row_ = 0;
  column_ = 0;
  Shown blank;
  blank.cell.fill = fill;
  blank.known = true;
  shown_.Fill({0, 0, shown_.Width(), shown_.Height()}, blank);
  clearFirst_ = false;
}

bool ShadowScreen::Scroll(const CellCanvas& frame, const ScrollHint& hint, std::string& out) {
  const std::int32_t top = std::max(hint.top, 0);
  const std::int32_t bottom = std::min(hint.bottom, shown_.Height());
  const std::int32_t n = std::abs(hint.dy);
  if (n == 0) return true;
  // No row would be left to keep: with top 2, bottom 10 and dy -8, all eight rows are new. Nothing
  // is sent, and the caller compares every row instead.
  if (bottom - top <= n) return false;

  // The rows that come in are erased by the terminal in the fill colour in force.
  const std::int32_t firstNew = hint.dy < 0 ? bottom - n : top;
  // With top 2, bottom 10 and dy -3, firstNew is 7 and rows 7 to 9 come in blank.
  SetColors(std::nullopt, frame.At(0, firstNew).fill, out);
  const bool wholeScreen = top == 0 && bottom == shown_.Height();
  if (!wholeScreen) {
    out += "\x1b[";
    AppendNumber(out, top + 1);
    out += ';';
    // Only the top needs + 1: bottom is one past the last row counted from 0, which is that row's
    // number counted from 1. Setting the margins moves the cursor, so the row is forgotten and
    // MoveTo sends a full position.
    AppendNumber(out, bottom);
    out += 'r';
    row_.reset();
  }
  // A line feed scrolls only on the bottom row of the region, and a reverse index only on its top
  // row.
  if (hint.dy < 0) {
    MoveTo(0, bottom - 1, out);
    out.append(static_cast<std::size_t>(n), '\n');
  } else {
    MoveTo(0, top, out);
    for (std::int32_t i = 0; i < n; ++i) out += "\x1bM";
  }
  if (!wholeScreen) {
    out += "\x1b[r";
    row_.reset();
    column_.reset();
  }

  shown_.Move({0, top, shown_.Width(), bottom}, 0, hint.dy);
  Shown blank;
  blank.cell.fill = frame.At(0, firstNew).fill;
  blank.known = true;
  shown_.Fill({0, firstNew, shown_.Width(), firstNew + n}, blank);
  return true;
}

std::vector<char> ShadowScreen::DirtyCells(const CellCanvas& frame, std::int32_t y) {
  const std::int32_t width = shown_.Width();
  std::vector<char> dirty(static_cast<std::size_t>(width));
  for (std::int32_t x = 0; x < width; ++x) {
    const Shown& shown = shown_.At(x, y);
    dirty[static_cast<std::size_t>(x)] = !shown.known || !SameLook(shown.cell, frame.At(x, y));
  }
  // Writing into either half of a double-width glyph, shown or to be shown, means writing both.
  for (bool changed = true; changed;) {
    changed = false;
    const auto mark = [&](std::int32_t x) {
      if (x >= 0 && x < width && !dirty[static_cast<std::size_t>(x)]) {
        dirty[static_cast<std::size_t>(x)] = 1;
        changed = true;
      }
    };
    // A right half marks the cell before it, which this pass has already gone by, so passes repeat
    // until one adds nothing. Marks are only ever added, so that comes to an end.
    for (std::int32_t x = 0; x < width; ++x) {
      if (!dirty[static_cast<std::size_t>(x)]) continue;
      for (const CellPart part : {shown_.At(x, y).cell.part, frame.At(x, y).part}) {
        if (part == CellPart::Left) mark(x + 1);
        if (part == CellPart::Right) mark(x - 1);
      }
    }
  }
  return dirty;
}

void ShadowScreen::FlushRow(const CellCanvas& frame, std::int32_t y, std::string& out) {
  const std::int32_t width = shown_.Width();
  if (width == 0) return;
  const std::vector<char> dirty = DirtyCells(frame, y);

  // From `blankTail` on the row is blank in one fill colour: erasing to the end of the line is
  // cheaper than writing blanks there.
  const Rgb tailFill = frame.At(width - 1, y).fill;
  std::int32_t blankTail = width;
  while (blankTail > 0 && frame.At(blankTail - 1, y).IsBlank() &&
         frame.At(blankTail - 1, y).fill == tailFill) {
    --blankTail;
  }

  for (std::int32_t x = 0; x < width;) {
    if (!dirty[static_cast<std::size_t>(x)]) {
      ++x;
      continue;
    }
    if (x >= blankTail) {
      std::int32_t dirtyInTail = 0;
      for (std::int32_t i = x; i < width; ++i) dirtyInTail += dirty[static_cast<std::size_t>(i)];
      // The erase sequence is itself three bytes long, so up to three changed blanks are written
      // singly.
      if (dirtyInTail > 3) {
        MoveTo(x, y, out);
        SetColors(std::nullopt, tailFill, out);
        out += "\x1b[K";
        for (std::int32_t i = x; i < width; ++i) shown_.At(i, y) = {frame.At(i, y), true};
        return;
      }
    }
    WriteCell(frame, x, y, out);
    // WriteCell has dealt with both halves of a double-width glyph.
    x += frame.At(x, y).part == CellPart::Left ? 2 : 1;
  }
}

void ShadowScreen::WriteCell(const CellCanvas& frame, std::int32_t x, std::int32_t y,
                             std::string& out) {
  const Cell& cell = frame.At(x, y);
  const std::int32_t columns = cell.part == CellPart::Left ? 2 : 1;
  const Glyph& glyph = glyphs_.ForCell(cell);
  MoveTo(x, y, out);
  SetColors(cell.IsBlank() ? std::nullopt : std::optional<Rgb>(cell.glyph), cell.fill, out);
  if (glyph.reposition) {
    // Erase the cells first: a terminal that draws the glyph narrower leaves them blank. A shown
    // double-width glyph that starts here goes whole, or the terminal would still hold its
    // right half and take a later write there for one into the glyph, blanking this cell again.
    const Shown& before = shown_.At(x, y);
    const bool overWide = before.known && before.cell.part == CellPart::Left;
    out += columns == 2 || overWide ? "\x1b[2X" : "\x1b[X";
    out += glyph.Text();
    // How far the terminal advanced is uncertain, so the next move on this row names its column
    // outright.
    column_.reset();
  } else {
    out += glyph.Text();
    column_ = x + columns;
    // After a glyph in the last column the terminal may hold the cursor there until the next one
    // wraps: at width 80, column 80 is no real position.
    if (*column_ >= shown_.Width()) column_.reset();
  }
  for (std::int32_t i = 0; i < columns; ++i) shown_.At(x + i, y) = {frame.At(x + i, y), true};
}

// Picks a short form for the move. From column 5 on the same row, column 6 takes "CSI C", column 9
// "CSI 4C" and column 3 "CSI 4G". The start of the next row takes CR LF, which works even when the
// column is unknown.
void ShadowScreen::MoveTo(std::int32_t x, std::int32_t y, std::string& out) {
  if (row_ == y && column_ == x) return;
  if (row_ == y) {
    if (column_ && x > *column_ && x - *column_ == 1) {
      out += "\x1b[C";
    } else if (column_ && x > *column_) {
      out += "\x1b[";
      AppendNumber(out, x - *column_);
      out += 'C';
    } else if (x == 0) {
      out += '\r';
    } else {
      out += "\x1b[";
      AppendNumber(out, x + 1);
      out += 'G';
    }
  } else if (row_ && *row_ + 1 == y && x == 0) {
    out += "\r\n";
  } else {
    AppendCursorPosition(out, x, y);
  }
  row_ = y;
  column_ = x;
}

void ShadowScreen::SetColors(std::optional<Rgb> glyph, Rgb fill, std::string& out) {
  std::string parameters;
  if (glyph) {
    const Rgb shown = Displayed(*glyph);
    // Colours are compared as displayed, so two that come out the same at this depth cause no
    // output.
    if (glyphColor_ != shown) {
      AppendColorParameters(parameters, depth_, shown, false);
      glyphColor_ = shown;
    }
  }
  const Rgb shownFill = Displayed(fill);
  if (fillColor_ != shownFill) {
    if (!parameters.empty()) parameters += ';';
    AppendColorParameters(parameters, depth_, shownFill, true);
    fillColor_ = shownFill;
  }
  // A colour sequence without parameters would reset all attributes.
  if (parameters.empty()) return;
  out += "\x1b[";
  out += parameters;
  out += 'm';
}

Rgb ShadowScreen::Displayed(Rgb color) {
  // The key packs the channels, so 1, 2, 3 becomes 0x010203. Results are kept for the depth they
  // were found with, so a change of depth_ would have to empty the map.
  const std::uint32_t key = static_cast<std::uint32_t>(color.r) << 16 |
                            static_cast<std::uint32_t>(color.g) << 8 | color.b;
  const auto found = displayed_.find(key);
  if (found != displayed_.end()) return found->second;
  return displayed_[key] = NearestColor(depth_, color);
}

}  // namespace tavorix::platform::terminal
