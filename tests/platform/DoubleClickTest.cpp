// Which presses of a mouse button in the terminal make a double click.
#include "platform/terminal/DoubleClick.h"

#include <gtest/gtest.h>

namespace tavorix::platform::terminal {
namespace {

using Clock = DoubleClick::Clock;
using std::chrono::milliseconds;

constexpr WindowHandle kWindow = 1;
constexpr std::uint16_t kLeft = 0, kRight = 2;

// The defaults are the first press of each case below; a case spells out only its second press,
// timed from the same start.
struct Press {
  WindowHandle window = kWindow;
  std::uint16_t button = kLeft;
  Point cell{3, 4};
  milliseconds at{0};
};

// Window, button and cell must all match, and the time limit is inclusive: 500 ms after the first
// press still counts, 501 ms does not. Each failing case differs from a valid pair in one respect
// only, so a failure points to the condition that broke.
TEST(DoubleClick, ASecondPressOfTheSameButtonAtTheSameCellInTimeIsOne) {
  struct Case {
    const char* name;
    Press second;
    bool classTakesDoubleClicks;
    bool isDouble;
  };
  const Case cases[] = {
      {"SameButtonSameCellSoon", {kWindow, kLeft, {3, 4}, milliseconds(120)}, true, true},
      {"AtTheLimit", {kWindow, kLeft, {3, 4}, milliseconds(500)}, true, true},
      {"TooLate", {kWindow, kLeft, {3, 4}, milliseconds(501)}, true, false},
      {"OtherCell", {kWindow, kLeft, {4, 4}, milliseconds(100)}, true, false},
      {"OtherButton", {kWindow, kRight, {3, 4}, milliseconds(100)}, true, false},
      {"OtherWindow", {kWindow + 1, kLeft, {3, 4}, milliseconds(100)}, true, false},
      {"ClassWithoutDoubleClicks", {kWindow, kLeft, {3, 4}, milliseconds(100)}, false, false},
  };
  const Clock::time_point start{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object per case, so that no press remembered from the case before can pair with this
    // one's first.
    DoubleClick clicks;
    const Press first;
    EXPECT_FALSE(clicks.Press(first.window, first.button, first.cell, start + first.at,
                              c.classTakesDoubleClicks));
    EXPECT_EQ(clicks.Press(c.second.window, c.second.button, c.second.cell, start + c.second.at,
                           c.classTakesDoubleClicks),
              c.isDouble);
  }
}

// A press that completed a double click must not serve as the first of another pair. The one at
// 200 ms is therefore single, though only 100 ms after its predecessor, and the one at 300 ms
// pairs with it.
TEST(DoubleClick, ThePressAfterADoubleClickStartsOver) {
  DoubleClick clicks;
  const Clock::time_point start{};
  const Point cell{0, 0};
  EXPECT_FALSE(clicks.Press(kWindow, kRight, cell, start, true));
  EXPECT_TRUE(clicks.Press(kWindow, kRight, cell, start + milliseconds(100), true));
  EXPECT_FALSE(clicks.Press(kWindow, kRight, cell, start + milliseconds(200), true));
  EXPECT_TRUE(clicks.Press(kWindow, kRight, cell, start + milliseconds(300), true));
  // A press that is not a second one becomes the first of the next pair.
  EXPECT_FALSE(clicks.Press(kWindow, kRight, {1, 0}, start + milliseconds(400), true));
  // Pairs with the press at 400 ms, which was remembered with its own cell {1, 0}.
  EXPECT_TRUE(clicks.Press(kWindow, kRight, {1, 0}, start + milliseconds(450), true));
}

}  // namespace
}  // namespace tavorix::platform::terminal
