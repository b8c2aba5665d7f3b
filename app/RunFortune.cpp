#include "app/RunFortune.h"

#include <cstdint>

#include "app/AppTexts.h"
#include "input/KeyBuffer.h"
#include "input/LineInput.h"
#include "runtime/StatementHook.h"
#include "runtime/Termination.h"
#include "screen/ColorStatement.h"
#include "screen/PrintStatement.h"
#include "text/CharacterRule.h"
#include "text/FloatStatus.h"
#include "text/HexDigits.h"
#include "text/IntegerConversions.h"
#include "text/SpaceText.h"
#include "text/TextOperations.h"
#include "text/TextValue.h"
#include "text/ToFullWidth.h"

namespace tavorix {

namespace {

constexpr char kModuleFile[] = "Tavorix4.tvx";

constexpr std::int16_t kDevice = 0;

// The program's variables, alive for the whole run.
struct FortuneVariables {
  TextString manName, womanName, combined, largeList, firstHalf, secondHalf, table;
  TextString row, nextRow, key;
  std::int16_t k = 0, digit = 0, pairSum = 0;
  float i = 0, j = 0;
};

// The first statement of a numbered source line.
void Line(std::uint16_t number) {
  StatementHook();
  SetStatementLine(number);
}

// A further statement of the line that runs: a then-part, the final return.
void Statement() {
  StatementHook();
}

TextString Text(const char* bytes) {
  return TextString(bytes);
}

bool IsEmpty(const TextString& text) {
  return CompareText(text, TextString()) == 0;
}

void PrintEmptyLine() {
  BeginPrint(kDevice);
  PrintItem(TextString(), kSeparatorLineEnd);
  EndPrint();
}

void SetForeground(std::uint16_t color) {
  SetTextColor(kDevice, color, 0, 0, 0, kColorForeground);
}

// The closing line of a counted loop: the single-precision counter goes up by one (added with the
// unit's extended precision, rounded on the store) and the body runs again while it stays within
// the limit.
bool NextPass(float& counter, float limit) {
  counter = static_cast<float>(FloatValue{counter} + 1);
  CheckFloatResult();
  return counter <= limit;
}

// A loop counter used as a position.
std::int32_t Position(float counter) {
  return RoundToInt32(counter);
}

// The 1-based byte position of character `character` of the text.
std::int32_t BytePositionOfCharacter(const TextString& text, std::int32_t character) {
  return static_cast<std::int32_t>(SkipCharacters(text.View(), 0, character - 1)) + 1;
}

void AskNames(FortuneVariables& v) {
  Line(3), PrintEmptyLine();
  Line(5), LineInput(kDevice, Text(texts::kFortuneManPrompt), kPromptText, {&v.manName});
  Line(6);
  if (IsEmpty(v.manName)) Statement(), EndProgram(0);
  Line(8), PrintEmptyLine();
  Line(9), LineInput(kDevice, Text(texts::kFortuneWomanPrompt), kPromptText, {&v.womanName});
  Line(10);
  if (IsEmpty(v.womanName)) Statement(), EndProgram(0);
}

void AnnounceCalculation() {
  Line(16), PrintEmptyLine();
  Line(17), BeginPrint(kDevice), PrintItem(Text(texts::kFortuneCalculatingIndent), kSeparatorNone),
      EndPrint();
  Line(18), SetForeground(10);
  Line(19), BeginPrint(kDevice), PrintItem(Text(texts::kFortuneCalculating), kSeparatorLineEnd),
      EndPrint();
  Line(20), SetForeground(7);
}

// Every small kana of the combined name becomes its large form, in place.
void FoldSmallKana(FortuneVariables& v) {
  Line(23);
  const float names = static_cast<float>(CharLength(v.combined, 0));
  v.i = 1;
  do {
    Line(24);
    const float kana = static_cast<float>(CharLength(v.table, 0));
    v.j = 1;
    do {
      Line(25);
      if (CompareText(CharMid(v.combined, Position(v.i), 1), CharMid(v.table, Position(v.j), 1)) ==
          0) {
        Statement();
        ByteReplace(v.combined, BytePositionOfCharacter(v.combined, Position(v.i)), 2,
                    CharMid(v.largeList, Position(v.j), 1));
      }
      Line(26);
    } while (NextPass(v.j, kana));
    Line(27);
  } while (NextPass(v.i, names));
}

// Row 0: one digit per character, the column of the character in the kana table.
void BuildFirstRow(FortuneVariables& v) {
  Line(36), ClearText(v.row);
  Line(38);
  const float names = static_cast<float>(CharLength(v.combined, 0));
  v.i = 1;
  do {
    Line(39);
    v.digit = NarrowToInt16(
        IntegerRemainder(CharSearch(1, v.table, CharMid(v.combined, Position(v.i), 1)), 5));
    Line(40);
    if (v.digit == 0) Statement(), v.digit = 5;
    Line(41);
    if (CompareText(CharMid(v.combined, Position(v.i), 1), TextString(texts::kSyllabicN)) == 0) {
      Statement(), v.digit = 0;
    }
    Line(42), AssignText(v.row, ConcatText(v.row, HexDigits(v.digit)));
    Line(43);
  } while (NextPass(v.i, names));
  Line(44);
  BeginPrint(kDevice);
  PrintItem(Text(texts::kFortunePyramidIndent), kSeparatorNone);
  PrintItem(ToFullWidth(v.row), kSeparatorLineEnd);
  EndPrint();
}

// The value of the digit at a position of the row.
FloatValue DigitValue(const TextString& row, std::int32_t position) {
  return TextValue(ByteMid(row, position, 1)).value;
}

// One row of the pyramid: every pair of neighbours summed modulo 10.
void ReduceRow(FortuneVariables& v) {
  Line(49), ClearText(v.nextRow);
  Line(50), v.k = NarrowToInt16(static_cast<std::int32_t>(v.k) + 1);
  Line(51);
  const float pairs = static_cast<float>(ByteLength(v.row) - 1);
  v.i = 1;
  do {
    Line(52);
    const FloatValue first = DigitValue(v.row, Position(v.i));
    const FloatValue next = FloatValue{v.i} + 1;
    CheckFloatResult();
    const FloatValue sum = first + DigitValue(v.row, RoundToInt32(next));
    CheckFloatResult();
    v.pairSum = NarrowToInt16(IntegerRemainder(RoundToInt32(sum), 10));
    Line(55), AssignText(v.nextRow, ConcatText(v.nextRow, HexDigits(v.pairSum)));
    Line(56);
  } while (NextPass(v.i, pairs));
  Line(57), AssignText(v.row, v.nextRow);
  Line(58);
  BeginPrint(kDevice);
  PrintItem(Text(texts::kFortunePyramidIndent), kSeparatorNone);
  PrintItem(SpaceText(v.k), kSeparatorNone);
  PrintItem(ToFullWidth(v.row), kSeparatorLineEnd);
  EndPrint();
}

// Reduces row after row until two digits remain or the row reads 100. Two characters in all give
// a row 0 of two digits, which is already the result: the loop is not entered.
void ReduceToRate(FortuneVariables& v) {
  Line(47), v.k = 0;
  Line(48);
  if (ByteLength(v.row) == 2) return;
  for (;;) {
    ReduceRow(v);
    Line(59);
    if (ByteLength(v.row) == 3 && CompareText(ByteLeft(v.row, 1), Text("1")) == 0 &&
        TextValue(v.row).value <= 100) {
      Statement();
      return;
    }
    Line(60);
    if (ByteLength(v.row) == 2) {
      Statement();
      return;
    }
    Line(61);
  }
}

void ShowRate(FortuneVariables& v) {
  Line(63), PrintEmptyLine();
  Line(64), BeginPrint(kDevice), PrintItem(Text(texts::kFortuneRateLead), kSeparatorNone),
      EndPrint();
  Line(65), SetForeground(11);
  Line(66);
  BeginPrint(kDevice);
  PrintItem(ToFullWidth(v.row), kSeparatorNone);
  PrintItem(Text(texts::kFortunePercent), kSeparatorNone);
  EndPrint();
  Line(67), SetForeground(7);
  Line(68), BeginPrint(kDevice), PrintItem(Text(texts::kFortuneRateTail), kSeparatorLineEnd),
      EndPrint();
}

void WaitForKey(FortuneVariables& v) {
  Line(70), PrintEmptyLine();
  Line(71), BeginPrint(kDevice), PrintItem(Text(texts::kFortunePressAnyKey), kSeparatorLineEnd),
      EndPrint();
  Line(73);
  do {
    Line(74), AssignText(v.key, PollKey(kDevice));
    Statement();
  } while (IsEmpty(v.key));
}

}  // namespace

const ModuleRecord& FortuneModule() {
  static const ModuleRecord record{
      {0, 0}, nullptr, static_cast<std::uint16_t>(sizeof kModuleFile - 1), kModuleFile};
  return record;
}

void RunFortune() {
  FortuneVariables v;
  SetMainModule(FortuneModule());
  SetCurrentModule(FortuneModule());
  AskNames(v);
  Line(12), AssignText(v.combined, ConcatText(v.manName, v.womanName));
  Line(13), AssignText(v.table, TextString(texts::kSmallKanaList));
  Line(14), AssignText(v.largeList, TextString(texts::kLargeKanaList));
  AnnounceCalculation();
  FoldSmallKana(v);
  Line(29), PrintEmptyLine();
  Line(30);
  BeginPrint(kDevice);
  PrintItem(Text(texts::kFortuneNameLabel), kSeparatorNone);
  PrintItem(v.combined, kSeparatorLineEnd);
  EndPrint();
  Line(32), AssignText(v.firstHalf, TextString(texts::kKanaColumnTableFirst));
  Line(33), AssignText(v.secondHalf, TextString(texts::kKanaColumnTableSecond));
  Line(35), AssignText(v.table, ConcatText(v.firstHalf, v.secondHalf));
  BuildFirstRow(v);
  ReduceToRate(v);
  ShowRate(v);
  WaitForKey(v);
  Statement();
}

}  // namespace tavorix
