/*
 * Exercises the operations on code page 932 texts: measuring, cutting, searching, overwriting,
 * joining, comparing and assigning. Character operations pair a lead byte with whatever byte
 * follows it, while byte operations may cut such a pair in two. Inputs are raw bytes or UTF-8
 * literals converted by Cp932Bytes, and positions count from 1. Bad arguments are checked through
 * the code that RaisedCode returns, except in the last test, which sets the error state first and
 * expects plain results.
 */
#include "text/TextOperations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"
#include "text/CharacterRule.h"

namespace tavorix {
namespace {

class TextOperationsTest : public ProcessTest {};

// Takes a view, so a std::string argument keeps its embedded zero bytes, whereas a bare literal
// ends at its first zero.
TextString Bytes(std::string_view bytes) {
  return TextString(bytes);
}

TEST_F(TextOperationsTest, LeadBytesAreTheTwoShiftJisRanges) {
  const struct {
    std::uint8_t byte;
    bool lead;
  } cases[] = {{0x00, false}, {0x7F, false}, {0x80, false}, {0x81, true},
               {0x9F, true},  {0xA0, false}, {0xDF, false}, {0xE0, true},
               {0xFC, true},  {0xFD, false}, {0xFF, false}};
  // int{} makes the message show a number; a std::uint8_t would print as a character.
  for (const auto& c : cases) EXPECT_EQ(IsLeadByte(c.byte), c.lead) << int{c.byte};
}

// Mode 0 counts all characters, mode 1 those of one byte and mode 2 those of two. For example, あa
// is 82 A0 61: one pair and one single byte, so 2, 1 and 1, with a byte length of 3.
TEST_F(TextOperationsTest, CharLengthCountsByTheCharacterRule) {
  const struct {
    std::string text;
    std::int32_t characters, singleByte, doubleByte;
  } cases[] = {
      {"", 0, 0, 0},
      {Cp932Bytes("あa"), 2, 1, 1},
      {"a\x82", 2, 2, 0},         // a lead byte in the last position stands alone
      {"\x82\x82\x82", 2, 1, 1},  // lead, lead-as-trail, lone lead
      {"\x82"
       "a",
       1, 0, 1},  // any trail byte value joins its lead byte
      {"\x80\xA0\xDF\xFD", 4, 4, 0},
      {Cp932Bytes("ｶﾞ"), 2, 2, 0},  // half-width katakana are single-byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Bytes(c.text)));
    EXPECT_EQ(CharLength(Bytes(c.text), 0), c.characters);
    EXPECT_EQ(CharLength(Bytes(c.text), 1), c.singleByte);
    EXPECT_EQ(CharLength(Bytes(c.text), 2), c.doubleByte);
    EXPECT_EQ(ByteLength(Bytes(c.text)), static_cast<std::int32_t>(c.text.size()));
  }
}

// The empty text has 0 characters in each valid mode, so a count that returned early for it would
// hide the bad mode; the mode has to be checked first.
TEST_F(TextOperationsTest, CharLengthRejectsOtherModesEvenForTheEmptyText) {
  for (const std::int16_t mode : {-1, 3, 32767}) {
    EXPECT_EQ(RaisedCode([&] { CharLength(TextString(), mode); }), 5) << mode;
    EXPECT_EQ(RaisedCode([&] { CharLength(Cp932("あ"), mode); }), 5) << mode;
  }
}

// A start past the last character gives the empty text, and a count is cut at the end of the text.
// With start 2 and count INT_MAX, adding the two in 32 bits would overflow, so the end must not be
// computed that way.
TEST_F(TextOperationsTest, CharMidTakesWholeCharacters) {
  const struct {
    std::string text;
    std::int32_t start, count;
    std::string expected;
  } cases[] = {
      {Cp932Bytes("あいう"), 2, 1, Cp932Bytes("い")},
      {Cp932Bytes("あいう"), 2, 9, Cp932Bytes("いう")},
      {Cp932Bytes("あいう"), 2, INT_MAX, Cp932Bytes("いう")},
      {Cp932Bytes("あいう"), 4, 1, ""},
      {Cp932Bytes("あいう"), 1, 0, ""},
      {Cp932Bytes("aあb"), 2, 1, Cp932Bytes("あ")},
      {"a\x82", 2, 1, "\x82"},  // a lone lead byte is one character
      {Cp932Bytes("あ") + "\x82", 2, 5, "\x82"},
      {Cp932Bytes("ｶﾞあ"), 1, 2, Cp932Bytes("ｶﾞ")},
      {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Bytes(c.text)) + " start " + std::to_string(c.start));
    EXPECT_EQ(CharMid(Bytes(c.text), c.start, c.count), Bytes(c.expected));
  }
}

TEST_F(TextOperationsTest, ByteMidAndByteLeftIgnoreCharacterBoundaries) {
  const TextString abc = Bytes("abc");
  EXPECT_EQ(ByteMid(abc, 3, 5), Bytes("c"));
  EXPECT_EQ(ByteMid(abc, 4, 1), TextString());
  EXPECT_EQ(ByteMid(abc, 2, INT_MAX), Bytes("bc"));
  EXPECT_EQ(ByteMid(abc, 1, 0), TextString());
  // あい is 82 A0 82 A2; bytes 2 and 3 are the trail of the first character and the lead of the
  // second.
  EXPECT_EQ(ByteMid(Cp932("あい"), 2, 2), Bytes("\xA0\x82"));
  EXPECT_EQ(ByteLeft(abc, 0), TextString());
  EXPECT_EQ(ByteLeft(abc, 2), Bytes("ab"));
  EXPECT_EQ(ByteLeft(abc, INT_MAX), abc);
  EXPECT_EQ(ByteLeft(Cp932("あ"), 1), Bytes("\x82"));
}

TEST_F(TextOperationsTest, PositionsBelowOneAndNegativeCountsRaise5) {
  const TextString text = Cp932("あいう");
  EXPECT_EQ(RaisedCode([&] { CharMid(text, 0, 1); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharMid(text, -1, 1); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharMid(text, 1, -1); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharMid(TextString(), 0, 0); }), 5);
  EXPECT_EQ(RaisedCode([&] { ByteMid(text, 0, 1); }), 5);
  EXPECT_EQ(RaisedCode([&] { ByteMid(text, 1, -1); }), 5);
  // The count is checked even when the start lies far past the end, where a valid count would
  // simply give the empty text.
  EXPECT_EQ(RaisedCode([&] { ByteMid(text, 99, -1); }), 5);
  EXPECT_EQ(RaisedCode([&] { ByteLeft(text, -1); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharSearch(0, text, text); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharSearch(INT_MIN, TextString(), TextString()); }), 5);
}

// The result is the character position from the beginning of the searched text, not from the start
// argument: in aあbあ a search from 3 gives 4. 0 means not found. An empty sought text is found at
// the start itself while that lies within the text, so 2 gives 2 but 4 in three characters gives
// 0.
TEST_F(TextOperationsTest, CharSearchFindsOnlyWhereACharacterBegins) {
  const struct {
    std::int32_t start;
    std::string searched, sought;
    std::int32_t expected;
  } cases[] = {
      {1, Cp932Bytes("あいう"), Cp932Bytes("う"), 3},
      {2, Cp932Bytes("あいう"), Cp932Bytes("あ"), 0},
      {2, Cp932Bytes("あいう"), "", 2},
      {4, Cp932Bytes("あいう"), "", 0},
      {1, "", "", 0},
      {1, Cp932Bytes("あいう"), Cp932Bytes("いう"), 2},
      {1, Cp932Bytes("あい"), Cp932Bytes("あいう"), 0},  // sought longer than searched
      {1, Cp932Bytes("ア"), "A", 0},                     // ア is 0x83 0x41: its trail byte is "A"
      {1, Cp932Bytes("アA"), "A", 2},
      {1, Cp932Bytes("いあ"), "\xA0\x82", 0},  // bytes straddling two characters
      {1, "a\x82", "\x82", 2},                 // a lone lead byte at the end
      {3, Cp932Bytes("aあbあ"), Cp932Bytes("あ"), 4},
      {INT_MAX, "abc", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Bytes(c.searched)) + " for " +
                 testing::PrintToString(Bytes(c.sought)));
    EXPECT_EQ(CharSearch(c.start, Bytes(c.searched), Bytes(c.sought)), c.expected);
  }
}

TEST_F(TextOperationsTest, ByteReplaceOverwritesInPlaceAndNeverChangesTheLength) {
  const struct {
    std::string variable;
    std::int32_t start, count;
    std::string replacement, expected;
  } cases[] = {
      {Cp932Bytes("あいう"), 3, 2, Cp932Bytes("え"), Cp932Bytes("あえう")},
      {Cp932Bytes("あいう"), 6, 2, Cp932Bytes("え"), Cp932Bytes("あい") + "\x82\x82"},
      {Cp932Bytes("あいう"), 1, 1, "a", "a\xA0" + Cp932Bytes("いう")},
      {"abcdef", 2, 9, "XY", "aXYdef"},  // never more than the replacement holds
      {"abcdef", 2, 1, "XY", "aXcdef"},  // never more than the count
      {"abc", 1, 5, "", "abc"},
      {"abc", 0, 0, "XYZ", "abc"},  // count 0: nothing at all, not even a check
      {"", 9, 0, "XYZ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Bytes(c.variable)) + " from " + std::to_string(c.start));
    TextString variable = Bytes(c.variable);
    // The bytes written are the least of the count, the replacement's length and what remains from
    // the start. In the six bytes of あいう, start 6 leaves one byte, so only え's lead byte 82 lands
    // there and the text ends in 82 82.
    ByteReplace(variable, c.start, c.count, Bytes(c.replacement));
    EXPECT_EQ(variable, Bytes(c.expected));
  }
}

TEST_F(TextOperationsTest, ByteReplaceRaises5AndKeepsTheVariable) {
  // With a count other than 0 the start must name an existing byte: 7 is one past the six bytes of
  // あいう, and an empty text has no valid start at all.
  const struct {
    std::string variable;
    std::int32_t start, count;
  } cases[] = {
      {Cp932Bytes("あいう"), 7, 2}, {"abc", 0, 1}, {"abc", -1, 1}, {"abc", 1, -1}, {"", 1, 1}};
  for (const auto& c : cases) {
    TextString variable = Bytes(c.variable);
    EXPECT_EQ(RaisedCode([&] { ByteReplace(variable, c.start, c.count, Bytes("XY")); }), 5)
        << c.start << " " << c.count;
    EXPECT_EQ(variable, Bytes(c.variable));
  }
}

TEST_F(TextOperationsTest, ByteReplaceFromItself) {
  TextString variable = Bytes("abcd");
  // Source and target overlap: "abc" goes over bytes 2 to 4. A forward copy byte by byte would
  // read what it had just written and give "aaaa".
  ByteReplace(variable, 2, 3, variable);
  EXPECT_EQ(variable, Bytes("aabc"));
}

TEST_F(TextOperationsTest, ConcatTextJoinsTheBytes) {
  EXPECT_EQ(ConcatText(TextString(), TextString()), TextString());
  EXPECT_EQ(ConcatText(Bytes("ab"), TextString()), Bytes("ab"));
  EXPECT_EQ(ConcatText(TextString(), Bytes("ab")), Bytes("ab"));
  // The join looks at bytes only: the lone lead byte and A0 become one character, so two parts of
  // 2 characters each make a text of 3.
  EXPECT_EQ(ConcatText(Bytes("a\x82"), Bytes("\xA0z")), Bytes("a\x82\xA0z"));
  const TextString text = Bytes("xy");
  EXPECT_EQ(ConcatText(text, text), Bytes("xyxy"));
}

// Appending in place is assigning the joined text: the same bytes, also where a lone lead byte at
// the end pairs with what comes; too long a result raises 15 and keeps the variable.
TEST_F(TextOperationsTest, AppendTextIsAssigningTheJoinedText) {
  const std::string cases[][2] = {
      {"", ""}, {"", "ab"}, {"ab", ""}, {"a\x82", "\xA0z"}, {"\x82\xA0", "\x82"}};
  for (const auto& c : cases) {
    TextString appended = Bytes(c[0]);
    (void)CharLength(appended, 0);  // positions walked before the append are forgotten
    AppendText(appended, Bytes(c[1]));
    TextString assigned = Bytes(c[0]);
    AssignText(assigned, ConcatText(assigned, Bytes(c[1])));
    EXPECT_EQ(appended, assigned) << c[0] << c[1];
    EXPECT_EQ(CharLength(appended, 0), CharLength(assigned, 0)) << c[0] << c[1];
    // For a 82 joined with A0 z, character 2 was the lone 82 before the append and is the pair 82
    // A0 after it, so a stale position would show here.
    EXPECT_EQ(CharMid(appended, 2, 1), CharMid(assigned, 2, 1)) << c[0] << c[1];
  }
  // Two texts of 2^30 bytes join to 2^31, one more than a 32-bit signed length can hold.
  const TextString huge = TextString::Make(std::int64_t{1} << 30, [](std::uint8_t* out) {
    std::memset(out, 'a', std::size_t{1} << 30);
    return std::int64_t{1} << 30;
  });
  TextString variable = huge;
  EXPECT_EQ(RaisedCode([&] { AppendText(variable, huge); }), 15);
  EXPECT_EQ(variable.Length(), 1 << 30);
}

// Positions remembered from one walk must not outlive a change of the bytes: an overwrite that
// turns single bytes into a lead byte moves every later character.
TEST_F(TextOperationsTest, CharacterWalksFollowTheBytesAfterAReplace) {
  TextString text = Bytes("abcdef");
  // Must run before the overwrite, so that a walk over the old bytes has already taken place when
  // they change.
  EXPECT_EQ(CharMid(text, 5, 1), Bytes("e"));
  ByteReplace(text, 2, 1, Bytes("\x82"));  // "a" then the pair 82 63, then d e f
  EXPECT_EQ(CharLength(text, 0), 5);
  // e has moved from character 5 to 4, because b's place and c now form one character.
  EXPECT_EQ(CharMid(text, 4, 1), Bytes("e"));
  EXPECT_EQ(CharSearch(3, text, Bytes("d")), 3);
  // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
  // the \x82 escape.
  EXPECT_EQ(CharMid(text, 1, 2), Bytes("a\x82"
                                       "c"));
  TextString copy = text;
  EXPECT_EQ(CharMid(copy, 5, 1), Bytes("f"));
}

// 0 means equal, 1 that the first text is greater, 2 that the second is. Bytes above 7F rank over
// ASCII, which a signed char comparison would reverse. When one text begins the other, the longer
// is greater, and a zero byte counts like any other, so "a" is below "a" plus a zero byte.
TEST_F(TextOperationsTest, CompareTextOrdersBytesAsUnsignedValues) {
  const struct {
    std::string first, second;
    std::int32_t expected;
  } cases[] = {
      {"abc", "abd", 2},
      {"abc", "ab", 1},
      {"", "", 0},
      {"", "a", 2},
      {"a", "", 1},
      {"abc", "abc", 0},
      {"\x81", "a", 1},
      {"a", "\x81", 2},
      {"a", std::string("a\0", 2), 2},
      {Cp932Bytes("あ"), Cp932Bytes("ぁ"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Bytes(c.first)) + " vs " +
                 testing::PrintToString(Bytes(c.second)));
    EXPECT_EQ(CompareText(Bytes(c.first), Bytes(c.second)), c.expected);
  }
}

TEST_F(TextOperationsTest, VariablesHoldTheirOwnCopies) {
  const TextString value = Cp932("あいう");
  TextString variable;
  AssignText(variable, value);
  ByteReplace(variable, 1, 2, Cp932("え"));
  EXPECT_EQ(variable, Cp932("えいう"));
  EXPECT_EQ(value, Cp932("あいう"));

  // Assigning a variable to itself must keep the text; releasing the old bytes before copying the
  // new ones would lose it.
  AssignText(variable, variable);
  EXPECT_EQ(variable, Cp932("えいう"));
  ClearText(variable);
  EXPECT_EQ(variable, TextString());
  EXPECT_EQ(value, Cp932("あいう"));
}

// With inError already set, these bad arguments do not throw, so each operation runs on to a
// return value: an empty text, 0, or an unchanged variable. The calls stand outside RaisedCode, so
// a thrown fault would fail the test.
TEST_F(TextOperationsTest, IgnoredErrorsGiveHarmlessResults) {
  TheErrorState().inError = true;
  TextString variable = Bytes("abc");
  EXPECT_EQ(CharMid(variable, 0, 1), TextString());
  EXPECT_EQ(CharLength(variable, 7), 0);
  EXPECT_EQ(CharSearch(0, variable, variable), 0);
  ByteReplace(variable, 9, 1, Bytes("X"));
  EXPECT_EQ(variable, Bytes("abc"));
}

}  // namespace
}  // namespace tavorix
