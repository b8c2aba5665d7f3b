// The end of a timed wait, made once from the timeout the caller gave and handed down unchanged
// to whatever waits, so that the wait's arithmetic is written once. A wait never ends before its
// deadline, and a deadline of 0 ms from now is a look that does not wait.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

namespace tavorix::platform {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // No limit.
  static Deadline Never() { return Deadline(std::nullopt); }
  // `timeoutMs` from `now`; a negative timeout means no limit.
  static Deadline After(int timeoutMs, Clock::time_point now = Clock::now()) {
    if (timeoutMs < 0) return Never();
    return At(now + std::chrono::milliseconds(timeoutMs));
  }
  static Deadline At(Clock::time_point when) { return Deadline(when); }

  bool IsNever() const { return !when_; }
  bool Passed(Clock::time_point now = Clock::now()) const { return when_ && now >= *when_; }
  // The earlier of the two.
  Deadline Sooner(const Deadline& other) const {
    if (!when_) return other;
    if (!other.when_) return *this;
    return At(std::min(*when_, *other.when_));
  }
  // The timeout to hand to a system wait that counts in milliseconds (poll): -1 without limit,
  // 0 once the deadline has passed, else the time left rounded up, so that the wait sleeps to
  // the deadline instead of waking short of it and spinning through its end.
  int TimeoutMs(Clock::time_point now = Clock::now()) const {
    if (!when_) return -1;
    if (now >= *when_) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*when_ - now).count();
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
  }

 private:
  explicit Deadline(std::optional<Clock::time_point> when) : when_(when) {}

  std::optional<Clock::time_point> when_;
};

}  // namespace tavorix::platform
