#include "app/RunFortune.h"

#include <cstdint>

#include "app/AppTexts.h"
#include "app/Compatibility.h"
#include "input/KeyBuffer.h"
#include "input/LineInput.h"
#include "runtime/StatementHook.h"
#include "runtime/Termination.h"
#include "screen/ColorStatement.h"
#include "screen/PrintStatement.h"
#include "text/SpaceText.h"
#include "text/TextOperations.h"
#include "text/ToFullWidth.h"

namespace tavorix {

namespace {

constexpr char kModuleFile[] = "Tavorix4.tvx";

constexpr std::int16_t kDevice = 0;

// The program's variables, alive for the whole run; the counters of the computation's loops and
// its digits are the computation's own.
struct FortuneVariables {
  TextString manName, womanName, combined, largeList, firstHalf, secondHalf, table;
  TextString row, nextRow, key;
  std::int16_t k = 0;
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

// The computation's statements begin as the program's do.
constexpr Statements kStatements{Line, Statement};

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

// Row 0 of the pyramid, after its indent.
void ShowFirstRow(FortuneVariables& v) {
  Line(44);
  BeginPrint(kDevice);
  PrintItem(Text(texts::kFortunePyramidIndent), kSeparatorNone);
  PrintItem(ToFullWidth(v.row), kSeparatorLineEnd);
  EndPrint();
}

// Row K of the pyramid, one column further right than the row above it.
void ShowRow(FortuneVariables& v) {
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
    ReduceDigitRow(v.row, v.nextRow, v.k, kStatements);
    ShowRow(v);
    if (IsFinalRow(v.row, kStatements)) return;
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
  NormalizeSmallKana(v.combined, v.table, v.largeList, kStatements);
  Line(29), PrintEmptyLine();
  Line(30);
  BeginPrint(kDevice);
  PrintItem(Text(texts::kFortuneNameLabel), kSeparatorNone);
  PrintItem(v.combined, kSeparatorLineEnd);
  EndPrint();
  Line(32), AssignText(v.firstHalf, TextString(texts::kKanaColumnTableFirst));
  Line(33), AssignText(v.secondHalf, TextString(texts::kKanaColumnTableSecond));
  Line(35), AssignText(v.table, ConcatText(v.firstHalf, v.secondHalf));
  BuildDigitRow(v.row, v.combined, v.table, kStatements);
  ShowFirstRow(v);
  ReduceToRate(v);
  ShowRate(v);
  WaitForKey(v);
  Statement();
}

}  // namespace tavorix
