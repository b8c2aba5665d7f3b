// The deadline of timed waits: what a wait is told to sleep, at every moment of its time.
#include "platform/Deadline.h"

#include <gtest/gtest.h>

#include <climits>

namespace tavorix::platform {
namespace {

using Clock = Deadline::Clock;
using std::chrono::microseconds;

// A remainder is rounded up to whole milliseconds: 9,300 of 10,000 microseconds gone leaves 700,
// told as 1. Rounded down it would be 0, which makes a wait return at once although the deadline
// has not passed. A negative timeout means no limit and stays -1 however much time goes by, while
// 0 has passed from the start.
TEST(Deadline, AWaitIsNeverToldToEndBeforeItsDeadline) {
  struct Case {
    const char* name;
    int timeoutMs;
    microseconds elapsed;
    int expectedTimeoutMs;
    bool passed;
  };
  const Case cases[] = {
      {"NoLimit", -1, microseconds(0), -1, false},
      {"NoLimitLater", -1, microseconds(999'999'000), -1, false},
      {"ZeroPolls", 0, microseconds(0), 0, true},
      {"WholeTimeLeft", 10, microseconds(0), 10, false},
      {"PartOfAMillisecondLeftRoundsUp", 10, microseconds(9'300), 1, false},
      {"JustShortOfTheDeadline", 10, microseconds(9'999), 1, false},
      {"ExactMillisecondsLeft", 10, microseconds(4'000), 6, false},
      {"AtTheDeadline", 10, microseconds(10'000), 0, true},
      {"PastTheDeadline", 10, microseconds(25'000), 0, true},
      {"LongestTimeout", INT_MAX, microseconds(0), INT_MAX, false},
  };
  // Moments are passed in rather than read from the clock, so the test never sleeps and its
  // results are exact.
  const Clock::time_point start{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Deadline deadline = Deadline::After(c.timeoutMs, start);
    EXPECT_EQ(deadline.TimeoutMs(start + c.elapsed), c.expectedTimeoutMs);
    EXPECT_EQ(deadline.Passed(start + c.elapsed), c.passed);
    EXPECT_EQ(deadline.IsNever(), c.timeoutMs < 0);
  }
}

// Each pair is asked in both orders, since the answer must not depend on which deadline is the
// receiver. Two without limit must stay without limit.
TEST(Deadline, TheSoonerOfTwoIsTheEarlierMomentAndNoLimitYieldsToAny) {
  const Clock::time_point start{};
  const Deadline early = Deadline::After(5, start);
  const Deadline late = Deadline::After(50, start);
  EXPECT_EQ(early.Sooner(late).TimeoutMs(start), 5);
  EXPECT_EQ(late.Sooner(early).TimeoutMs(start), 5);
  EXPECT_EQ(Deadline::Never().Sooner(late).TimeoutMs(start), 50);
  EXPECT_EQ(late.Sooner(Deadline::Never()).TimeoutMs(start), 50);
  EXPECT_TRUE(Deadline::Never().Sooner(Deadline::Never()).IsNever());
}

}  // namespace
}  // namespace tavorix::platform
