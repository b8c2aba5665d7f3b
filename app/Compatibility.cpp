#include "app/Compatibility.h"

#include "app/AppTexts.h"
#include "text/FloatStatus.h"
#include "text/HexDigits.h"
#include "text/IntegerConversions.h"
#include "text/TextOperations.h"
#include "text/TextValue.h"

namespace tavorix {

namespace {

// The closing line of a counted loop: the single-precision counter goes up by one (added with the
// unit's extended precision, rounded on the store) and the body runs again while it stays within
// the limit. The body has run once before, whatever the limit.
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
  return text.ByteOfCharacter(character - 1) + 1;
}

// The value of the digit at a position of the row; 0 past its end.
FloatValue DigitValue(const TextString& row, std::int32_t position) {
  return ByteMidValue(row, position, 1).value;
}

}  // namespace

void NormalizeSmallKana(TextString& name, const TextString& small, const TextString& large,
                        const Statements& statements) {
  statements.line(23);
  const float characters = static_cast<float>(CharLength(name, 0));
  float i = 1;
  do {
    statements.line(24);
    const float kana = static_cast<float>(CharLength(small, 0));
    float j = 1;
    do {
      statements.line(25);
      if (CompareText(CharMid(name, Position(i), 1), CharMid(small, Position(j), 1)) == 0) {
        statements.further();
        ByteReplace(name, BytePositionOfCharacter(name, Position(i)), 2,
                    CharMid(large, Position(j), 1));
      }
      statements.line(26);
    } while (NextPass(j, kana));
    statements.line(27);
  } while (NextPass(i, characters));
}

std::int16_t KanaDigit(const TextString& name, float counter, const TextString& table,
                       const Statements& statements) {
  // Position 0 (not in the table) leaves remainder 0 and so counts as the fifth column.
  statements.line(39);
  std::int16_t digit =
      NarrowToInt16(IntegerRemainder(CharSearch(1, table, CharMid(name, Position(counter), 1)), 5));
  statements.line(40);
  if (digit == 0) statements.further(), digit = 5;
  statements.line(41);
  if (CompareText(CharMid(name, Position(counter), 1), TextString(texts::kSyllabicN)) == 0) {
    statements.further(), digit = 0;
  }
  return digit;
}

void BuildDigitRow(TextString& row, const TextString& name, const TextString& table,
                   const Statements& statements) {
  statements.line(36), ClearText(row);
  statements.line(38);
  const float characters = static_cast<float>(CharLength(name, 0));
  float i = 1;
  do {
    const std::int16_t digit = KanaDigit(name, i, table, statements);
    statements.line(42), AppendText(row, HexDigits(digit));
    statements.line(43);
  } while (NextPass(i, characters));
}

void ReduceDigitRow(TextString& row, TextString& next, std::int16_t& step,
                    const Statements& statements) {
  statements.line(49), ClearText(next);
  statements.line(50), step = NarrowToInt16(static_cast<std::int32_t>(step) + 1);
  statements.line(51);
  const float pairs = static_cast<float>(ByteLength(row) - 1);
  float i = 1;
  do {
    statements.line(52);
    const FloatValue first = DigitValue(row, Position(i));
    const FloatValue second = FloatValue{i} + 1;
    CheckFloatResult();
    const FloatValue sum = first + DigitValue(row, RoundToInt32(second));
    CheckFloatResult();
    const std::int16_t pairSum = NarrowToInt16(IntegerRemainder(RoundToInt32(sum), 10));
    statements.line(55), AppendText(next, HexDigits(pairSum));
    statements.line(56);
  } while (NextPass(i, pairs));
  statements.line(57), AssignText(row, next);
}

bool IsFinalRow(const TextString& row, const Statements& statements) {
  statements.line(59);
  // The value is read only for a three-digit row that starts with 1.
  if (ByteLength(row) == 3 && CompareText(ByteLeft(row, 1), TextString("1")) == 0 &&
      TextValue(row).value <= 100) {
    statements.further();
    return true;
  }
  statements.line(60);
  if (ByteLength(row) == 2) {
    statements.further();
    return true;
  }
  return false;
}

}  // namespace tavorix
