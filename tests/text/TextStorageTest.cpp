#include "text/TextStorage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"
#include "text/TextOperations.h"
#include "text/ToFullWidth.h"

namespace tavorix {
namespace {

// Each test lowers the limit of the process-wide storage relative to what is in use; the process
// reset lifts it again.
class TextStorageTest : public ProcessTest {
 protected:
  static void LeaveRoomFor(std::int64_t bytes) {
    TheTextStorage().limit = TheTextStorage().bytesInUse + bytes;
  }
};

TEST_F(TextStorageTest, EveryByteOfALiveTextIsCounted) {
  const std::int64_t before = TheTextStorage().bytesInUse;
  {
    TextString first("abcd");
    TextString copy = first;
    TextString joined = ConcatText(first, copy);
    EXPECT_EQ(TheTextStorage().bytesInUse, before + 16);
    TextString moved = std::move(joined);
    EXPECT_EQ(TheTextStorage().bytesInUse, before + 16);
    copy = ByteLeft(first, 1);
    EXPECT_EQ(TheTextStorage().bytesInUse, before + 13);
    ClearText(first);
    EXPECT_EQ(TheTextStorage().bytesInUse, before + 9);
  }
  EXPECT_EQ(TheTextStorage().bytesInUse, before);
}

TEST_F(TextStorageTest, AFullAreaThatCannotGrowRaises82) {
  const TextString abc("abc");
  const TextString de("de");
  LeaveRoomFor(4);
  EXPECT_EQ(RaisedCode([&] { ConcatText(abc, de); }), 82);
  EXPECT_EQ(RaisedCode([&] { TextString copy = abc; }), 0);
  EXPECT_EQ(RaisedCode([&] { CharMid(ConcatText(abc, abc), 1, 1); }), 82);
}

TEST_F(TextStorageTest, ATextThatCannotBeHadBeforeTheAreaExistsRaises7) {
  ReleaseTextStorage();
  LeaveRoomFor(1);
  EXPECT_EQ(RaisedCode([] { TextString text("ab"); }), 7);
  EXPECT_FALSE(TheTextStorage().areaOpen);
  const TextString a("a");
  EXPECT_TRUE(TheTextStorage().areaOpen);
  EXPECT_EQ(RaisedCode([] { TextString text("b"); }), 82);
}

// The system itself refuses the memory (not the area's limit): 82 while texts are live, 7 before
// the area exists; either way no byte stays counted.
TEST_F(TextStorageTest, AnAllocationTheSystemRefusesRaises82OnceTheAreaExists) {
  const TextString live("abc");
  const std::int64_t before = TheTextStorage().bytesInUse;
  TheTextStorage().systemRoom = 5;
  EXPECT_EQ(RaisedCode([&] { ConcatText(live, live); }), 82);
  EXPECT_EQ(TheTextStorage().bytesInUse, before);
  ReleaseTextStorage();
  EXPECT_EQ(RaisedCode([] { TextString text("abcdef"); }), 7);
  EXPECT_FALSE(TheTextStorage().areaOpen);
  EXPECT_EQ(RaisedCode([] { TextString text("abcde"); }), 0);
}

// An append needs room for the joined text twice over (the joined text and its copy in the
// variable), whether or not the variable's storage has room in place; what stays counted is the
// appended bytes.
TEST_F(TextStorageTest, AnAppendNeedsRoomForTheJoinedTextTwice) {
  struct Case {
    std::int64_t room;
    ErrorCode code;
  };
  for (const Case c : {Case{9, 82}, Case{10, 0}}) {
    TextString variable("abc");
    const TextString value("de");
    const std::int64_t before = TheTextStorage().bytesInUse;
    LeaveRoomFor(c.room);
    EXPECT_EQ(RaisedCode([&] { AppendText(variable, value); }), c.code) << c.room;
    EXPECT_EQ(variable, TextString(c.code == 0 ? "abcde" : "abc")) << c.room;
    EXPECT_EQ(TheTextStorage().bytesInUse, before + (c.code == 0 ? 2 : 0)) << c.room;
    TheTextStorage().limit = TextStorage::kUnlimited;
  }
}

TEST_F(TextStorageTest, AVariableKeepsItsTextWhenTheCopyCannotBeHad) {
  TextString variable("xy");
  const TextString value("abcd");
  LeaveRoomFor(3);
  EXPECT_EQ(RaisedCode([&] { AssignText(variable, value); }), 82);
  EXPECT_EQ(variable, TextString("xy"));
  TheErrorState().inError = true;  // ignored: the variable still keeps its text
  AssignText(variable, value);
  EXPECT_EQ(variable, TextString("xy"));
  EXPECT_EQ(ConcatText(value, value), TextString());
}

TEST_F(TextStorageTest, TemporariesAreReleasedWhenAnOperationRaises) {
  const TextString text("abcdef");
  const std::int64_t before = TheTextStorage().bytesInUse;
  EXPECT_EQ(RaisedCode([&] { ByteMid(ConcatText(text, text), 0, 1); }), 5);
  EXPECT_EQ(RaisedCode([&] { CharSearch(0, ByteLeft(text, 3), CharMid(text, 2, 2)); }), 5);
  EXPECT_EQ(TheTextStorage().bytesInUse, before);
}

TEST_F(TextStorageTest, ReleaseClosesTheAreaAndLiftsTheLimit) {
  const TextString text("abc");
  LeaveRoomFor(0);
  ReleaseTextStorage();
  EXPECT_FALSE(TheTextStorage().areaOpen);
  EXPECT_EQ(TheTextStorage().limit, TextStorage::kUnlimited);
  EXPECT_EQ(ConcatText(text, text), TextString("abcabc"));
}

// A text of 2^30 bytes is the smallest that is too long to double and to join with itself.
TEST_F(TextStorageTest, ResultsBeyondTheLargestTextRaise15) {
  const TextString huge = TextString::Make(std::int64_t{1} << 30, [](std::uint8_t* out) {
    std::memset(out, 'a', std::size_t{1} << 30);
    return std::int64_t{1} << 30;
  });
  ASSERT_EQ(huge.Length(), 1 << 30);
  const std::int64_t before = TheTextStorage().bytesInUse;
  EXPECT_EQ(RaisedCode([&] { ConcatText(huge, huge); }), 15);
  EXPECT_EQ(RaisedCode([&] { ToFullWidth(huge); }), 15);
  EXPECT_EQ(TheTextStorage().bytesInUse, before);
}

}  // namespace
}  // namespace tavorix
