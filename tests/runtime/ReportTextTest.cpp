#include "runtime/ReportText.h"

#include <gtest/gtest.h>

namespace tavorix {
namespace {

TEST(ReportTextTest, FillsConversionsInOrderAndKeepsEveryOtherByte) {
  // The report line: "\r\n%s [%u行]:エラー[%d]"; 行 has the trail byte 0x73 ("s").
  EXPECT_EQ(FormatReport("\r\n%s [%u\x8Ds]:\x83G\x83\x89\x81[[%d]", {"Tavorix4.tvx", "44", "6"}),
            "\r\nTavorix4.tvx [44\x8Ds]:\x83G\x83\x89\x81[[6]");
  EXPECT_EQ(FormatReport("%s\n%s", {"a", "b"}), "a\nb");
  EXPECT_EQ(FormatReport("100%% %s", {"x"}), "100% x");
  EXPECT_EQ(FormatReport("%s %s", {"only"}), "only ");  // a missing argument writes nothing
}

}  // namespace
}  // namespace tavorix
