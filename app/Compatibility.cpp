#include "app/Compatibility.h"

#include "app/KanaTables.h"
#include "text/FloatStatus.h"
#include "text/HexDigits.h"
#include "text/IntegerConversions.h"
#include "text/TextOperations.h"
#include "text/TextValue.h"

namespace tavorix {

TextString NormalizeSmallKana(const TextString& name) {
  const TextString small(texts::kSmallKanaList);
  const TextString large(texts::kLargeKanaList);
  const std::int32_t kanaPairs = CharLength(small, 0);
  TextString result;
  AssignText(result, name);
  const std::int32_t characters = CharLength(result, 0);
  // The byte position of character i, so that the two bytes of a small kana are overwritten.
  std::int32_t bytePosition = 1;
  for (std::int32_t i = 1; i <= characters; ++i) {
    for (std::int32_t j = 1; j <= kanaPairs; ++j) {
      if (CompareText(CharMid(result, i, 1), CharMid(small, j, 1)) == 0) {
        ByteReplace(result, bytePosition, 2, CharMid(large, j, 1));
      }
    }
    bytePosition += ByteLength(CharMid(result, i, 1));
  }
  return result;
}

std::int16_t KanaDigit(const TextString& character) {
  // Position 0 (not in the table) leaves remainder 0 and so counts as the fifth column.
  std::int32_t digit = IntegerRemainder(CharSearch(1, KanaColumnTable(), character), 5);
  if (digit == 0) digit = 5;
  if (CompareText(character, TextString(texts::kSyllabicN)) == 0) digit = 0;
  return NarrowToInt16(digit);
}

TextString BuildDigitRow(const TextString& name) {
  TextString row;
  const std::int32_t characters = CharLength(name, 0);
  for (std::int32_t i = 1; i <= characters; ++i) {
    AssignText(row, ConcatText(row, HexDigits(KanaDigit(CharMid(name, i, 1)))));
  }
  return row;
}

TextString ReduceDigitRow(const TextString& row) {
  const std::int32_t digits = ByteLength(row);
  if (digits < 2) return row;
  TextString next;
  for (std::int32_t i = 1; i <= digits - 1; ++i) {
    const FloatValue sum = FloatValue{TextValue(ByteMid(row, i, 1)).value} +
                           FloatValue{TextValue(ByteMid(row, i + 1, 1)).value};
    CheckFloatResult();
    AssignText(next, ConcatText(next, HexDigits(IntegerRemainder(RoundToInt32(sum), 10))));
  }
  return next;
}

bool IsFinalRow(const TextString& row) {
  const std::int32_t digits = ByteLength(row);
  // The value is read only for a three-digit row that starts with 1.
  if (digits == 3 && CompareText(ByteLeft(row, 1), TextString("1")) == 0) {
    return TextValue(row).value <= 100;
  }
  return digits == 2;
}

}  // namespace tavorix
