#include "text/TextValue.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <string>
#include <vector>

#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"
#include "text/FloatStatus.h"
#include "text/TextOperations.h"
#include "text/TextStorage.h"

namespace tavorix {
namespace {

using enum NumberKind;

class TextValueTest : public ProcessTest {};

struct ValueCase {
  std::string text;
  double value;
  NumberKind kind;
};

void ExpectValues(const std::vector<ValueCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    const NumberValue result = TextValue(TextString(c.text));
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(static_cast<int>(result.kind), static_cast<int>(c.kind));
    // The conversion leaves no fault flag behind for the next floating-point check.
    EXPECT_EQ(RaisedCode(CheckFloatResult), 0);
  }
}

TEST_F(TextValueTest, TextsThatDoNotBeginWithANumberGiveZero) {
  ExpectValues({
      {"", 0, kInt16},
      {"   ", 0, kInt16},
      {"abc", 0, kInt16},
      {"-.", 0, kInt16},
      {"+.x", 0, kInt16},
      {".", 0, kInt16},
      {".x", 0, kInt16},
      {"-x", 0, kInt16},
      {"- 5", 0, kInt16},
      {"+-5", 0, kInt16},
      {"\t5", 0, kInt16},
      {"&H", 0, kInt16},
      {"&17", 0, kInt16},
      {"&", 0, kInt16},
      {"E5", 0, kInt16},
      {"\x82\x4F", 0, kInt16},
  });
}

TEST_F(TextValueTest, TheNumberEndsAtTheFirstSpaceOrTheFirstByteThatDoesNotFit) {
  ExpectValues({
      {" 12", 12, kInt16},
      {"12 34", 12, kInt16},
      {"12abc", 12, kInt16},
      {"7", 7, kInt16},
      {"100", 100, kInt16},
      {"  -7", -7, kInt16},
      {"+5", 5, kInt16},
      {"-.5", -0.5, kSingle},
      {"5.", 5, kInt16},
      {"1.5 E2", 1.5, kSingle},
      {"1E 2", 1, kSingle},
      {"1.2.3", 1.2f, kSingle},
      {"-0", 0, kInt16},
      {"00001.5", 1.5, kSingle},
      {"0.001", 0.001f, kSingle},
  });
}

TEST_F(TextValueTest, RadixFormsAreNeverNegativeDoubles) {
  ExpectValues({
      {"&HFF", 255, kDouble},
      {"&hff", 255, kDouble},
      {"&HFFFF", 65535, kDouble},
      {"&HFFFFFFFF", 4294967295.0, kDouble},
      {"&O17", 15, kDouble},
      {"&o17", 15, kDouble},
      {"&O78", 7, kDouble},
      {"&HZ", 0, kDouble},
      {"&H1F G", 31, kDouble},
      {" &H10%", 16, kDouble},
      {"&H" + std::string(255, 'F'), 0x1p1020, kDouble},  // accumulated in double precision
  });
}

TEST_F(TextValueTest, TheKindFollowsTheValueWithoutAnExponentOrSuffix) {
  ExpectValues({
      {"32767", 32767, kInt16},
      {"32768", 32768, kInt32},
      {"-32768", -32768, kInt16},
      {"-32769", -32769, kInt32},
      {"2147483647", 2147483647, kInt32},
      {"-2147483648", -2147483648.0, kInt32},
      {"2147483648", 2147483648.0, kDouble},
      {"0.1", 0.1f, kSingle},
      {"0.12345678", 0.12345678, kDouble},
      {"123456.5", 123456.5, kSingle},
      {"1234567.5", 1234567.5, kDouble},
      {"1.0000000", 1, kInt16},       // whole numbers are integers whatever their digits
      {"1.5000000", 1.5, kDouble},    // trailing zeros are significant digits
      {"0.0000001", 1e-7f, kSingle},  // leading zeros after the point are not
      {"3000000000", 3e9, kDouble},
      {"30000000000000", 3e13, kDouble},
  });
}

TEST_F(TextValueTest, ExponentLettersAndSuffixesChooseTheKind) {
  ExpectValues({
      {"1E2", 100, kSingle},       {"1e2", 100, kSingle},       {"1D2", 100, kDouble},
      {"1d2", 100, kDouble},       {"1E", 1, kSingle},          {"1E+", 1, kSingle},
      {"2.5E-1", 0.25, kSingle},   {"1E2#", 100, kSingle},      {"1.5!", 1.5, kSingle},
      {"7#", 7, kDouble},          {"0.1#", 0.1, kDouble},      {"7&", 7, kInt32},
      {"1.5&", 1.5, kDouble},      {"7%", 7, kInt16},           {"40000%", 40000, kInt32},
      {"40000%!", 40000, kSingle}, {"40000%#", 40000, kDouble}, {"1.5%", 1.5, kSingle},
      {"1.5%&", 1.5, kSingle},     {"7%&", 7, kInt16},          {"0!", 0, kSingle},
      {"0E999", 0, kSingle},       {"0.000D-9999", 0, kDouble}, {"-0.0", 0, kInt16},
  });
}

TEST_F(TextValueTest, AtMost28SignificantDigitsCountAndLaterOnesOnlyScale) {
  ExpectValues({
      // The dropped digits are cut off, not rounded: the value stays exactly 1.
      {"1.00000000000000000000000000009", 1, kInt16},
      {"1" + std::string(40, '0'), 1e40, kDouble},
      {"1234567890123456789012345678999", 1.234567890123456789012345678e30, kDouble},
      {"0." + std::string(300, '0') + "1E305", 10000, kSingle},
  });
}

TEST_F(TextValueTest, RoundingToSinglePrecisionHappensOnceFrom64Bits) {
  ExpectValues({
      {"16777217", 16777217, kInt32},
      {"16777217!", 16777216, kSingle},  // a halfway case goes to the even neighbour
      {"16777219!", 16777220, kSingle},
      {"16777217E0", 16777216, kSingle},
      // Just above and just below the halfway point 1 + 2^-24; a detour through double
      // precision would land exactly on it and round the first one down.
      {"1.0000000596046448!", 1 + 0x1p-23, kSingle},
      {"1.0000000596046447!", 1, kSingle},
      // Exactly halfway, written out in full: ties go to the even neighbour.
      {"1.000000059604644775390625!", 1, kSingle},
      {"1.000000178813934326171875!", 1 + 0x1p-22, kSingle},
      {"3.4028235E38", FLT_MAX, kSingle},
      {"-3.4028235E38", -FLT_MAX, kSingle},
      {"1.7976931348623157D308", DBL_MAX, kDouble},
      {"1E-45", 0x1p-149, kSingle},  // the smallest single precision value
      {"1E-46", 0, kSingle},         // underflow is no error
      {"4.9D-324", 0x1p-1074, kDouble},
      {"2D-324", 0, kDouble},
      {"1D-511", 0, kDouble},
  });
}

TEST_F(TextValueTest, ExponentsAndValuesOutOfRangeRaise6) {
  const std::string cases[] = {
      "1E600",
      "1D512",
      "1D-512",
      "0.1D-511",
      "100000D-515",
      "3.4028236E38",
      "-3.4028236E38",
      "1E39",
      "1.7976931348623159D308",
      "1E99999999999999999999",
      "&H" + std::string(256, 'F'),
      "&O" + std::string(400, '7'),
      "99999999999999999999999999999999999999999!",
  };
  for (const auto& text : cases) {
    EXPECT_EQ(RaisedCode([&] { TextValue(TextString(text)); }), 6) << text;
  }
}

// The value of a part of a text is the value of that part made a text: every start and count of
// a few texts, the errors of the part included, and its storage counted while it is read.
TEST_F(TextValueTest, ByteMidValueIsTheValueOfTheByteMid) {
  for (const std::string text : {"7", "153115", " 12 34", "-.5x", "&HFF"}) {
    const TextString whole(text);
    for (std::int32_t start = -1; start <= static_cast<std::int32_t>(text.size()) + 1; ++start) {
      for (std::int32_t count = -1; count <= 4; ++count) {
        SCOPED_TRACE(text + " " + std::to_string(start) + " " + std::to_string(count));
        NumberValue fused, apart;
        const ErrorCode fusedError = RaisedCode([&] { fused = ByteMidValue(whole, start, count); });
        const ErrorCode apartError =
            RaisedCode([&] { apart = TextValue(ByteMid(whole, start, count)); });
        EXPECT_EQ(fusedError, apartError);
        if (fusedError == 0) {
          EXPECT_EQ(fused, apart);
        }
      }
    }
  }
  const TextString digits("123");
  TheTextStorage().limit = TheTextStorage().bytesInUse;  // no room for the part
  EXPECT_EQ(RaisedCode([&] { ByteMidValue(digits, 1, 1); }), 82);
}

}  // namespace
}  // namespace tavorix
