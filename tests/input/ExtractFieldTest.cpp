/*
 * Checks how ExtractField cuts one input line into fields, mostly through a table of lines with
 * the fields they must give. Split stands in for the input statement: it asks for one field per
 * target and accepts the line only if the last field used it up. The FieldScan carries the
 * position of the unread rest from one call to the next, so the calls for a line must share one
 * scan and run in order. The last two tests look at that leftover directly.
 */
#include "input/ExtractField.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Fault.h"
#include "tests/support/ProcessTest.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

// Splits a line the way an input statement with `targets` text variables does: nothing when a
// field is malformed or missing, or when the line holds more fields than there are targets.
std::optional<std::vector<std::string>> Split(const std::string& line, int targets) {
  FieldScan scan;
  std::vector<std::string> fields;
  for (int i = 0; i < targets; ++i) {
    // Only the first call gets the line; later calls go on from the scan. For "a:b" with two
    // targets the first call gives "a" and the second reads "b".
    std::optional<TextString> field = i == 0 ? ExtractField(scan, line) : ExtractField(scan);
    if (!field) return std::nullopt;
    fields.emplace_back(field->View());
  }
  // A leftover here means that a separator was met and no target is left for what follows it. "a,"
  // with one target is refused for this reason, though with two targets it gives "a" and an empty
  // field.
  if (scan.leftover) return std::nullopt;
  return fields;
}

struct FieldCase {
  const char* name;
  std::string line;
  int targets;
  // No value means the whole line is refused. That differs from a list holding one empty string,
  // which is what an empty line gives.
  std::optional<std::vector<std::string>> fields;
};

class ExtractFieldTest : public ProcessTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ExtractFieldTest, SplitsTheLine) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(Split(c.line, c.targets), c.fields);
}

using Fields = std::vector<std::string>;
const std::optional<Fields> kReenter = std::nullopt;

// Several rows differ in one detail to pin a rule. Trailing spaces go at the end of the line ("a
// b " gives "a  b") but stay before a separator ("a  , b" gives "a  "). Quotes protect spaces only
// when closed: "\" a:b \"" keeps both of its spaces, while "\"a  " loses its trailing ones. The
// name of each row becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, ExtractFieldTest,
    ::testing::Values(
        FieldCase{"Name", Cp932Bytes("たろう"), 1, Fields{Cp932Bytes("たろう")}},
        FieldCase{"EmptyLine", "", 1, Fields{""}}, FieldCase{"SpacesOnly", "    ", 1, Fields{""}},
        FieldCase{"OuterSpacesDropped", Cp932Bytes("  たろう  "), 1, Fields{Cp932Bytes("たろう")}},
        FieldCase{"FullWidthSpaceKept", Cp932Bytes("たろう　"), 1, Fields{Cp932Bytes("たろう　")}},
        FieldCase{"InnerSpacesKept", "a  b ", 1, Fields{"a  b"}},
        FieldCase{"CommaAsksAgain", Cp932Bytes("たろう,はなこ"), 1, kReenter},
        FieldCase{"TrailingCommaAsksAgain", Cp932Bytes("たろう,"), 1, kReenter},
        FieldCase{"TrailingColonAsksAgain", Cp932Bytes("たろう:"), 1, kReenter},
        FieldCase{"TwoTargets", Cp932Bytes("たろう,はなこ"), 2,
                  Fields{Cp932Bytes("たろう"), Cp932Bytes("はなこ")}},
        FieldCase{"ColonSeparates", "a:b", 2, Fields{"a", "b"}},
        FieldCase{"EmptyFieldAfterSeparator", "a,", 2, Fields{"a", ""}},
        FieldCase{"SpacesBeforeSeparatorKept", "a  , b", 2, Fields{"a  ", "b"}},
        FieldCase{"TooFewFields", "a", 2, kReenter},
        FieldCase{"QuotedSeparators", Cp932Bytes("\"たろう,はなこ\""), 1,
                  Fields{Cp932Bytes("たろう,はなこ")}},
        FieldCase{"QuotedKeepsInnerSpaces", "\" a:b \"", 1, Fields{" a:b "}},
        FieldCase{"SpacesAfterClosingQuote", Cp932Bytes("\"たろう\"   "), 1,
                  Fields{Cp932Bytes("たろう")}},
        FieldCase{"TextAfterClosingQuote", Cp932Bytes("\"たろう\"x"), 1, kReenter},
        FieldCase{"QuoteAfterClosingQuote", "\"a\"\"", 1, kReenter},
        FieldCase{"UnclosedQuote", Cp932Bytes("\"たろう"), 1, Fields{Cp932Bytes("たろう")}},
        FieldCase{"UnclosedQuoteDropsTrailingSpaces", "\"a  ", 1, Fields{"a"}},
        FieldCase{"QuoteInsideUnquoted", "ab\"c", 1, Fields{"ab\"c"}},
        FieldCase{"QuotedThenSeparator", "\"a,b\" ,c", 2, Fields{"a,b", "c"}},
        FieldCase{"SpacesBeforeQuote", "  \"a\"", 1, Fields{"a"}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(ExtractFieldContinue, FailsWithoutLeftover) {
  FieldScan scan;
  EXPECT_FALSE(ExtractField(scan));
  ASSERT_TRUE(ExtractField(scan, "a"));
  EXPECT_FALSE(ExtractField(scan));
}

TEST(ExtractFieldContinue, NewLineForgetsTheLeftover) {
  FieldScan scan;
  ASSERT_TRUE(ExtractField(scan, "a,b"));
  // The leftover is the index of the first byte after the separator: 'a' is 0, the comma 1 and 'b'
  // 2.
  EXPECT_EQ(scan.leftover, 2u);
  ASSERT_TRUE(ExtractField(scan, "c"));
  EXPECT_FALSE(scan.leftover);
}

}  // namespace
}  // namespace tavorix
