#include "text/TextValue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "base/Fault.h"
#include "text/FloatStatus.h"
#include "text/TextStorage.h"

namespace tavorix {

namespace {

constexpr ErrorCode kOverflow = 6;
constexpr int kMaxMantissaDigits = 28;
constexpr std::int64_t kExponentLimit = 512;  // decimal exponents lie strictly inside ±512
// Written exponents are read up to this size; beyond it no number of digits brings them back.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

// 10^1, 10^2, 10^4, ... 10^256, each rounded to 64 bits of mantissa.
constexpr FloatValue kBinaryPowersOfTen[] = {1e1L,  1e2L,  1e4L,   1e8L,  1e16L,
                                             1e32L, 1e64L, 1e128L, 1e256L};

// The smallest magnitudes that round to infinity in single and double precision.
constexpr FloatValue kSingleOverflow = 0x1p128L - 0x1p103L;
constexpr FloatValue kDoubleOverflow = 0x1p1024L - 0x1p970L;

bool IsDigit(int byte) {
  return byte >= '0' && byte <= '9';
}

// The digit value of a byte in the radix, or -1.
int RadixDigit(int byte, int radix) {
  int digit = -1;
  if (IsDigit(byte)) digit = byte - '0';
  if (byte >= 'A' && byte <= 'F') digit = byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') digit = byte - 'a' + 10;
  return digit < radix ? digit : -1;
}

// A cursor over the bytes of a number; bytes past the end read as -1.
struct Reader {
  std::string_view bytes;
  std::size_t index = 0;

  int Peek(std::size_t ahead = 0) const {
    return index + ahead < bytes.size() ? static_cast<std::uint8_t>(bytes[index + ahead]) : -1;
  }
  bool Take(int byte) {
    if (Peek() != byte) return false;
    ++index;
    return true;
  }
};

// The significant digits of a decimal number: value = mantissa × 10^scale.
struct DecimalDigits {
  unsigned __int128 mantissa = 0;  // the first kMaxMantissaDigits significant digits
  std::int64_t significant = 0;    // all significant digits, trailing zeros included
  std::int64_t scale = 0;

  void Add(int digit, bool afterPoint) {
    if (significant == 0 && digit == 0) {  // a leading zero
      if (afterPoint) --scale;
      return;
    }
    if (significant < kMaxMantissaDigits) {
      mantissa = mantissa * 10 + static_cast<unsigned>(digit);
      if (afterPoint) --scale;
    } else if (!afterPoint) {
      ++scale;
    }
    ++significant;
  }
};

NumberValue RadixValue(std::string_view digits, int radix) {
  double value = 0;
  for (const char byte : digits) {
    const int digit = RadixDigit(static_cast<std::uint8_t>(byte), radix);
    if (digit < 0) break;
    if (value > DBL_MAX / radix) {
      RaiseError(kOverflow);
      return {};
    }
    value = value * radix + digit;
  }
  return {value, NumberKind::kDouble};
}

// Scales the mantissa by one binary power of ten for each set bit of the exponent.
FloatValue Scale(FloatValue value, std::int64_t exponent) {
  const std::int64_t magnitude = exponent < 0 ? -exponent : exponent;
  for (int bit = 0; (magnitude >> bit) != 0; ++bit) {
    if (((magnitude >> bit) & 1) == 0) continue;
    value = exponent < 0 ? value / kBinaryPowersOfTen[bit] : value * kBinaryPowersOfTen[bit];
  }
  return value;
}

enum class ExponentLetter { kNone, kSingle, kDouble };

bool IsWhole(FloatValue value) {
  return value == std::trunc(value);
}
bool FitsInt16(FloatValue value) {
  return IsWhole(value) && value >= -32768 && value <= 32767;
}
bool FitsInt32(FloatValue value) {
  return IsWhole(value) && value >= -2147483648.0L && value <= 2147483647.0L;
}

NumberKind KindWithoutSuffix(FloatValue value, std::int64_t significant) {
  if (FitsInt16(value)) return NumberKind::kInt16;
  if (FitsInt32(value)) return NumberKind::kInt32;
  return significant < 8 ? NumberKind::kSingle : NumberKind::kDouble;
}

NumberKind KindOf(FloatValue value, std::int64_t significant, ExponentLetter letter, int suffix,
                  int afterSuffix) {
  if (letter == ExponentLetter::kSingle) return NumberKind::kSingle;
  if (letter == ExponentLetter::kDouble) return NumberKind::kDouble;
  switch (suffix) {
    case '!': return NumberKind::kSingle;
    case '#': return NumberKind::kDouble;
    case '&': return FitsInt32(value) ? NumberKind::kInt32 : NumberKind::kDouble;
    case '%':
      // A value that is no 16-bit integer takes its kind from the byte after the sign.
      if (FitsInt16(value)) return NumberKind::kInt16;
      if (afterSuffix == '!') return NumberKind::kSingle;
      if (afterSuffix == '#') return NumberKind::kDouble;
      return KindWithoutSuffix(value, significant);
    default: return KindWithoutSuffix(value, significant);
  }
}

// Rounds once from 64 bits of mantissa to the kind; raises 6 when the value is beyond its range.
NumberValue RoundToKind(FloatValue value, NumberKind kind) {
  const FloatValue magnitude = std::fabs(value);
  if ((kind == NumberKind::kSingle && magnitude >= kSingleOverflow) ||
      (kind == NumberKind::kDouble && magnitude >= kDoubleOverflow)) {
    RaiseError(kOverflow);
    return {};
  }
  if (kind == NumberKind::kSingle) return {static_cast<float>(value), kind};
  return {static_cast<double>(value), kind};
}

NumberValue DecimalValue(std::string_view number) {
  // Only the bytes up to the first space after the first one belong to the number.
  Reader reader{number.substr(0, number.find(' ', 1))};
  const bool negative = reader.Take('-');
  if (!negative) reader.Take('+');
  DecimalDigits digits;
  while (IsDigit(reader.Peek())) digits.Add(reader.bytes[reader.index++] - '0', false);
  if (reader.Take('.')) {
    while (IsDigit(reader.Peek())) digits.Add(reader.bytes[reader.index++] - '0', true);
  }

  ExponentLetter letter = ExponentLetter::kNone;
  std::int64_t written = 0;
  int suffix = -1;
  int afterSuffix = -1;
  const int next = reader.Peek();
  if (next == 'E' || next == 'e' || next == 'D' || next == 'd') {
    letter = next == 'E' || next == 'e' ? ExponentLetter::kSingle : ExponentLetter::kDouble;
    ++reader.index;
    const bool negativeExponent = reader.Take('-');
    if (!negativeExponent) reader.Take('+');
    while (IsDigit(reader.Peek())) {
      written = std::min(written * 10 + (reader.bytes[reader.index++] - '0'), kExponentCap);
    }
    if (negativeExponent) written = -written;
  } else if (next == '%' || next == '&' || next == '!' || next == '#') {
    suffix = next;
    afterSuffix = reader.Peek(1);
  }

  FloatValue value = 0;
  if (digits.significant != 0) {
    const std::int64_t exponent = written + digits.scale;
    if (exponent <= -kExponentLimit || exponent >= kExponentLimit) {
      RaiseError(kOverflow);
      return {};
    }
    value = Scale(static_cast<FloatValue>(digits.mantissa), exponent);
    if (negative) value = -value;
  }
  return RoundToKind(value, KindOf(value, digits.significant, letter, suffix, afterSuffix));
}

}  // namespace

namespace {

NumberValue ValueOfBytes(std::string_view bytes) {
  // A lone digit (each digit of the program's rows) is its own value, a 16-bit integer.
  if (bytes.size() == 1 && IsDigit(static_cast<unsigned char>(bytes[0]))) {
    return {static_cast<double>(bytes[0] - '0'), NumberKind::kInt16};
  }
  const std::size_t first = bytes.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  Reader reader{bytes.substr(first)};
  const int c = reader.Peek();
  const int next = reader.Peek(1);
  if (IsDigit(c)) return DecimalValue(reader.bytes);
  if (c == '+' || c == '-') {
    if (IsDigit(next) || (next == '.' && IsDigit(reader.Peek(2)))) {
      return DecimalValue(reader.bytes);
    }
    return {};
  }
  if (c == '.') return IsDigit(next) ? DecimalValue(reader.bytes) : NumberValue{};
  if (c == '&' && reader.bytes.size() >= 3) {
    if (next == 'H' || next == 'h') return RadixValue(reader.bytes.substr(2), 16);
    if (next == 'O' || next == 'o') return RadixValue(reader.bytes.substr(2), 8);
  }
  return {};
}

}  // namespace

NumberValue TextValue(const TextString& text) {
  return ValueOfBytes(text.View());
}

NumberValue detail::PartValue(const TextString& text, std::int32_t start, std::int32_t count) {
  if (start < 1 || count < 0) {
    RaiseError(5);
    return {};
  }
  if (start > text.Length()) return {};
  const std::string_view part =
      text.View().substr(static_cast<std::size_t>(start - 1),
                         static_cast<std::size_t>(std::min(count, text.Length() - start + 1)));
  // The part is counted in the storage while it is read, as the text of the part would be.
  const auto held = static_cast<std::int64_t>(part.size());
  if (!ObtainTextBytes(held)) return {};
  struct Held {
    std::int64_t bytes;
    ~Held() { ReturnTextBytes(bytes); }
  } release{held};
  return ValueOfBytes(part);
}

}  // namespace tavorix
