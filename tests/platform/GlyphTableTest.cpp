/*
 * Checks how code page 932 characters are turned into the bytes a terminal of a given character
 * set is sent, and that they fill the cells the canvas reserved for them. Tables are built per
 * character set and shared by the tests. Parameterised cases pin down single glyphs and frame
 * pieces, and a last sweep over the UTF-8 table measures the width of every glyph that claims to
 * need no repositioning.
 */
#include "platform/terminal/GlyphTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/DisplayColumns.h"

namespace tavorix::platform::terminal {
namespace {

struct GlyphCase {
  const char* codeset;
  std::uint16_t code;  // above 0xFF: a double-byte code
  // The expected bytes in the terminal's own character set, not in UTF-8 unless that is the set.
  const char* text;
  // Set where the terminal's cursor may not end up where the cell count says, so the width of the
  // glyph cannot be relied on.
  bool reposition;
  bool substitute;
};

// Builds the table of a character set at its first use and keeps it for the rest of the run. The
// returned reference stays valid when later sets are added, because a std::map does not move its
// elements.
const GlyphTable& TableFor(const std::string& codeset) {
  static std::map<std::string, GlyphTable> tables;
  auto found = tables.find(codeset);
  if (found == tables.end()) found = tables.emplace(codeset, GlyphTable::Build(codeset)).first;
  return found->second;
}

class GlyphTableTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTableTest, ShowsTheCharacterOrAStandInOfItsWidth) {
  const GlyphCase& c = GetParam();
  const GlyphTable& table = TableFor(c.codeset);
  const Glyph& glyph =
      c.code > 0xFF ? table.Double(c.code) : table.Single(static_cast<std::uint8_t>(c.code));
  EXPECT_EQ(glyph.Text(), c.text);
  EXPECT_EQ(glyph.reposition, c.reposition);
  EXPECT_EQ(glyph.substitute, c.substitute);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, GlyphTableTest,
    testing::Values(
        GlyphCase{"UTF-8", 'A', "A", false, false}, GlyphCase{"UTF-8", 0x5C, "\\", false, false},
        GlyphCase{"UTF-8", 0xB1, "ｱ", false, false}, GlyphCase{"UTF-8", 0x82A0, "あ", false, false},
        GlyphCase{"UTF-8", 0x8140, "　", false, false},
        GlyphCase{"UTF-8", 0x815F, "＼", false, false},
        GlyphCase{"UTF-8", 0x8160, "～", false, false},
        GlyphCase{"UTF-8", 0x817C, "－", false, false},
        // East Asian ambiguous: a terminal may draw them one column wide.
        GlyphCase{"UTF-8", 0x819B, "○", true, false}, GlyphCase{"UTF-8", 0x81A6, "※", true, false},
        GlyphCase{"UTF-8", 0x83BF, "α", true, false}, GlyphCase{"UTF-8", 0x8441, "Б", true, false},
        GlyphCase{"UTF-8", 0x849F, "─", true, false}, GlyphCase{"UTF-8", 0x8740, "①", true, false},
        // User-defined, unassigned and malformed codes, lone lead bytes, controls.
        GlyphCase{"UTF-8", 0xF040, "〓", false, true},
        GlyphCase{"UTF-8", 0x8540, "〓", false, true},
        GlyphCase{"UTF-8", 0x8120, "〓", false, true}, GlyphCase{"UTF-8", 0x81, "?", false, true},
        GlyphCase{"UTF-8", 0xFC, "?", false, true}, GlyphCase{"UTF-8", 0x80, "?", false, true},
        GlyphCase{"UTF-8", 0xFD, "?", false, true}, GlyphCase{"UTF-8", 0x00, "␀", false, true},
        GlyphCase{"UTF-8", 0x1B, "␛", false, true}, GlyphCase{"UTF-8", 0x7F, "␡", false, true}));

// Width is counted in columns, not bytes: 0xB1 becomes two bytes in EUC-JP but still fills one
// cell. In plain ASCII a double-byte code becomes two question marks, one for each of its cells.
INSTANTIATE_TEST_SUITE_P(OtherCharacterSets, GlyphTableTest,
                         testing::Values(GlyphCase{"EUC-JP", 0x82A0, "\xa4\xa2", false, false},
                                         GlyphCase{"EUC-JP", 0xB1, "\x8e\xb1", false, false},
                                         GlyphCase{"EUC-JP", 0x849F, "\xa8\xa1", true, false},
                                         GlyphCase{"EUC-JP", 0x8740, "\xa2\xae", false, true},
                                         GlyphCase{"EUC-JP", 0x01, "?", false, true},
                                         // ～ ∥ ￢ by their JIS names 〜 ‖ ¬, at their JIS places.
                                         GlyphCase{"EUC-JP", 0x8160, "\xa1\xc1", false, false},
                                         GlyphCase{"EUC-JP", 0x8161, "\xa1\xc2", true, false},
                                         GlyphCase{"EUC-JP", 0x81CA, "\xa2\xcc", false, false},
                                         GlyphCase{"SHIFT_JIS", 0x8160, "\x81\x60", false, false},
                                         GlyphCase{"SHIFT_JIS", 0x817C, "\x81\x7c", false, false},
                                         GlyphCase{"SHIFT_JIS", 0x82A0, "\x82\xa0", false, false},
                                         GlyphCase{"ANSI_X3.4-1968", 'z', "z", false, false},
                                         GlyphCase{"ANSI_X3.4-1968", 0x82A0, "??", false, true}));

struct FrameCase {
  const char* codeset;
  int columns;
  const char* topLeft;  // of a piece one column wide
  const char* horizontal;
};

class FramePieceTest : public testing::TestWithParam<FrameCase> {};

// The frames of boxes and menus are closed lines: a piece per cell in the terminal's line
// characters (a UTF-8 terminal shows them one column wide), two cells in a Japanese double-byte
// set where they are two columns wide, and ASCII where the set has no line characters.
TEST_P(FramePieceTest, FramesTakeTheWidthTheTerminalGivesTheirLines) {
  const FrameCase& c = GetParam();
  const GlyphTable& table = TableFor(c.codeset);
  ASSERT_EQ(table.FrameColumns(), c.columns);
  // The one-column pieces are looked up only where the set has them; the two-column cases leave
  // their texts empty.
  if (c.columns != 1) return;
  const auto piece = [&](FramePiece p) {
    // Goes through ForCell with the piece's code in a Single cell, so the code must be recognised
    // as a frame piece and not looked up as a character.
    return table.ForCell(Cell{FramePieceCode(p), CellPart::Single, {}, {}}).Text();
  };
  EXPECT_EQ(piece(FramePiece::TopLeft), c.topLeft);
  EXPECT_EQ(piece(FramePiece::Horizontal), c.horizontal);
  for (int i = 0; i < kFramePieces; ++i) {
    // Covers the pieces whose text is not compared above, since one wide piece would break the
    // line of a frame.
    EXPECT_EQ(test::DisplayColumns(piece(static_cast<FramePiece>(i))), 1) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(CharacterSets, FramePieceTest,
                         testing::Values(FrameCase{"UTF-8", 1, "┌", "─"},
                                         FrameCase{"EUC-JP", 2, "", ""},
                                         FrameCase{"SHIFT_JIS", 2, "", ""},
                                         FrameCase{"ANSI_X3.4-1968", 1, "+", "-"},
                                         FrameCase{"ISO-8859-1", 1, "+", "-"}));

TEST(GlyphTable, EveryGlyphNotRepositionedAdvancesByItsCells) {
  const GlyphTable& table = TableFor("UTF-8");
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // The range also holds bytes that are characters by themselves, such as the half-width kana
    // 0xB1; they start no double-byte code.
    if (!IsLeadByte(static_cast<std::uint8_t>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const Glyph& glyph = table.Double(static_cast<std::uint16_t>(lead << 8 | trail));
      if (!glyph.reposition) {
        ASSERT_EQ(test::DisplayColumns(glyph.Text()), 2) << std::hex << lead << ' ' << trail;
      }
    }
  }
  // Control codes and lone lead bytes are included: each must come out as something exactly one
  // column wide.
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& glyph = table.Single(static_cast<std::uint8_t>(byte));
    if (!glyph.reposition) {
      ASSERT_EQ(test::DisplayColumns(glyph.Text()), 1) << std::hex << byte;
    }
  }
}

}  // namespace
}  // namespace tavorix::platform::terminal
