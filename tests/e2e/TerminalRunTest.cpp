// The built program in a real terminal (a tmux pane, no display): it chooses the terminal backend
// by itself, shows the fortune, waits idle for the final key and exits with its status.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/platform/TmuxPane.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

TEST(TerminalRunTest, TheFortuneRunsInTheTerminalAndExitsWithItsStatus) {
  if (!test::TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TemporaryConfigHome home;
  test::TmuxPane pane("'" + std::string(TAVORIX4_EXECUTABLE) + "'; echo EXIT=$?; sleep 30",
                      {"LC_ALL=C.UTF-8", "DISPLAY=", "WAYLAND_DISPLAY=", "TAVORIX4_BACKEND=",
                       "XDG_CONFIG_HOME=" + home.Path().string()});
  ASSERT_TRUE(pane.WaitForText("男性の名前を入力してください ："));
  pane.SendText("たろう");
  pane.SendKeys({"Enter"});
  ASSERT_TRUE(pane.WaitForText("女性の名前を入力してください ："));
  pane.SendText("はなこ");
  pane.SendKeys({"Enter"});
  ASSERT_TRUE(pane.WaitForText("何かキーを押してください。"));
  const std::vector<std::string> screen = pane.Screen();
  ASSERT_GE(screen.size(), 17u);
  EXPECT_EQ(screen[7], "名前 ： たろうはなこ");
  EXPECT_EQ(screen[8], "        １５３１１５");
  EXPECT_EQ(screen[12], "            ４２");
  pane.SendText("x");
  EXPECT_TRUE(pane.WaitForText("EXIT=0"));
}

}  // namespace
}  // namespace tavorix
