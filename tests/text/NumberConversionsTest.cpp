/*
 * Exercises the floating-point check, rounding and narrowing to integers, the remainder, and the
 * hexadecimal and space texts, including the code raised on bad input. The float tests work
 * through the floating-point status flags: arithmetic on the fixture's volatile operands sets
 * them, and the next CheckFloatResult or RoundToInt32 reads and clears them. The order of
 * statements within those tests therefore matters. RaisedCode turns a fault into its code and a
 * quiet call into 0.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>

#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"
#include "text/FloatStatus.h"
#include "text/HexDigits.h"
#include "text/IntegerConversions.h"
#include "text/SpaceText.h"

namespace tavorix {
namespace {

class NumberConversionsTest : public ProcessTest {
 protected:
  // Operands the compiler cannot fold, so the arithmetic really runs and sets its flags.
  volatile FloatValue zero_ = 0;
  volatile FloatValue one_ = 1;
  volatile FloatValue largest_ = std::numeric_limits<FloatValue>::max();
  volatile FloatValue tiny_ = std::numeric_limits<FloatValue>::min();
  // Volatile as well, so an operation whose value no test reads is still carried out.
  volatile FloatValue result_ = 0;
};

TEST_F(NumberConversionsTest, CheckFloatResultRaisesInvalidThenDivisionByZeroThenOverflow) {
  result_ = zero_ / zero_;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 5);
  // Expects 11 only because the check above cleared the invalid flag; left pending, it would win
  // and give 5 again.
  result_ = one_ / zero_;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 11);
  result_ = largest_ * 2;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 6);

  // Flags accumulate over unchecked operations; the check reports the first in its order.
  result_ = largest_ * 2;
  result_ = one_ / zero_;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 11);
  // All three faults are pending and the invalid operation came last, yet 5 is reported: rank
  // decides, not the order of arising.
  result_ = largest_ * 2;
  result_ = one_ / zero_;
  result_ = zero_ / zero_;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 5);
}

TEST_F(NumberConversionsTest, CheckFloatResultIgnoresUnderflowAndInexactAndClearsThem) {
  result_ = tiny_ * tiny_;
  result_ = one_ / 3;
  EXPECT_EQ(RaisedCode(CheckFloatResult), 0);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(RaisedCode(CheckFloatResult), 0);
}

TEST_F(NumberConversionsTest, ArithmeticCarries64BitsOfMantissa) {
  // 2^-63 is the last mantissa bit of a 64-bit value near 1; with the 53 bits of a double the sum
  // would round back to 1.
  result_ = one_ + 0x1p-63L;
  EXPECT_NE(result_, 1.0L);
}

TEST_F(NumberConversionsTest, RoundToInt32RoundsHalvesAwayFromZeroExactly) {
  const struct {
    FloatValue value;
    std::int32_t expected;
  } cases[] = {
      {0, 0},
      {0.5L, 1},
      {-0.5L, -1},
      {1.4999L, 1},
      {2.5L, 3},
      {-2.5L, -3},
      {2.4999999L, 2},
      {0.5L - 0x1p-65L, 0},  // adding 0.5 in 64 bits would round this up to 1
      {-(0.5L - 0x1p-65L), 0},
      {18, 18},
      {-7, -7},
      {2147483647.4L, 2147483647},
      {-2147483648.4L, INT_MIN},
  };
  for (const auto& c : cases) {
    // The cast serves only the failure message, where 0.5 - 2^-65 shows as 0.5.
    EXPECT_EQ(RoundToInt32(c.value), c.expected) << static_cast<double>(c.value);
  }
}

TEST_F(NumberConversionsTest, RoundToInt32Raises6OutsideTheRangeAndForInvalidValues) {
  // The bounds apply to the rounded value: 2147483647.5 rounds away from zero to 2147483648, one
  // too many, while 2147483647.4 still fits.
  const FloatValue cases[] = {2147483647.5L,
                              -2147483648.5L,
                              3e9L,
                              -3e9L,
                              std::numeric_limits<FloatValue>::infinity(),
                              -std::numeric_limits<FloatValue>::infinity(),
                              std::numeric_limits<FloatValue>::quiet_NaN()};
  for (const FloatValue value : cases) {
    EXPECT_EQ(RaisedCode([&] { RoundToInt32(value); }), 6) << static_cast<double>(value);
  }
  result_ = zero_ / zero_;  // a pending invalid operation makes the value invalid
  EXPECT_EQ(RaisedCode([&] { RoundToInt32(1); }), 6);
}

TEST_F(NumberConversionsTest, RoundToInt32ReadsAndClearsTheStatus) {
  result_ = one_ / 3;
  EXPECT_EQ(RoundToInt32(result_), 0);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_F(NumberConversionsTest, NarrowToInt16KeepsTheRangeAndRaises6Beyond) {
  EXPECT_EQ(NarrowToInt16(32767), 32767);
  EXPECT_EQ(NarrowToInt16(-32768), -32768);
  EXPECT_EQ(NarrowToInt16(0), 0);
  // A plain cast would quietly wrap these: 32768 to -32768, INT_MAX to -1 and INT_MIN to 0.
  for (const std::int32_t value : {32768, -32769, INT_MAX, INT_MIN}) {
    EXPECT_EQ(RaisedCode([&] { NarrowToInt16(value); }), 6) << value;
  }
}

// -7 is 5 * -1 - 2, hence -2. INT_MIN by -1 needs its own case: the quotient 2147483648 does not
// fit 32 bits, so the plain % operator is undefined there, yet the remainder must be 0.
TEST_F(NumberConversionsTest, IntegerRemainderHasTheSignOfTheDividend) {
  const struct {
    std::int32_t dividend, divisor, expected;
  } cases[] = {{-7, 5, -2}, {7, -5, 2}, {7, 5, 2},         {-7, -5, -2},     {0, 3, 0},
               {18, 10, 8}, {9, 10, 9}, {INT_MIN, 10, -8}, {INT_MIN, -1, 0}, {INT_MAX, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(IntegerRemainder(c.dividend, c.divisor), c.expected)
        << c.dividend << " mod " << c.divisor;
  }
}

TEST_F(NumberConversionsTest, ADivisorOfZeroRaises11) {
  EXPECT_EQ(RaisedCode([] { CheckDivisor(0); }), 11);
  EXPECT_EQ(RaisedCode([] { CheckDivisor(-1); }), 0);
  EXPECT_EQ(RaisedCode([] { IntegerRemainder(5, 0); }), 11);
  EXPECT_EQ(RaisedCode([] { IntegerRemainder(0, 0); }), 11);
}

// Negative values show their 32-bit two's complement pattern without a sign, so -256 gives
// FFFFFF00.
TEST_F(NumberConversionsTest, HexDigitsDropLeadingZerosButKeepOne) {
  const struct {
    std::int32_t value;
    const char* expected;
  } cases[] = {{0, "0"},          {5, "5"},
               {9, "9"},          {10, "A"},
               {255, "FF"},       {16, "10"},
               {4096, "1000"},    {0x7FFFFFFF, "7FFFFFFF"},
               {-1, "FFFFFFFF"},  {INT_MIN, "80000000"},
               {-256, "FFFFFF00"}};
  for (const auto& c : cases) EXPECT_EQ(HexDigits(c.value), TextString(c.expected)) << c.value;
}

TEST_F(NumberConversionsTest, SpaceTextIsARunOfHalfWidthSpaces) {
  EXPECT_EQ(SpaceText(0), TextString());
  EXPECT_EQ(SpaceText(3), TextString("   "));
  EXPECT_EQ(SpaceText(80), TextString(std::string(80, ' ')));
  EXPECT_EQ(RaisedCode([] { SpaceText(-1); }), 5);
  EXPECT_EQ(RaisedCode([] { SpaceText(INT_MIN); }), 5);
}

}  // namespace
}  // namespace tavorix
