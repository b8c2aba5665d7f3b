#include "platform/gtk/EventPump.h"

#include <glib.h>

#include "platform/Platform.h"
#include "platform/gtk/ToolkitFloatState.h"

namespace tavorix::platform::desktop {

namespace {

// A program that looks for events after every few statements would otherwise spend its time in
// the main loop's bookkeeping; the desktop is looked at every 2 ms at most when polled.
constexpr auto kLookInterval = std::chrono::milliseconds(2);
// Enough for what a desktop delivers at once, short of letting a flood keep the program waiting.
constexpr int kIterationsPerPoll = 64;

gboolean TimerFired(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

void EventPump::AddLatest(const void* key, Record record) {
  if (!records_.empty() && latestKey_ == key) {
    records_.back() = std::move(record);
  } else {
    records_.push_back(std::move(record));
  }
  latestKey_ = key;
}

bool EventPump::Deliver() {
  latestKey_ = nullptr;
  if (records_.empty()) return false;
  // A record may make the program add more (a resize answered at once); those are handed on too.
  while (!records_.empty()) {
    Record record = std::move(records_.front());
    records_.pop_front();
    record(platform_->Native());
  }
  return true;
}

void EventPump::PollEvents() {
  if (beforeLook_) beforeLook_();
  Deliver();
  const auto now = std::chrono::steady_clock::now();
  if (heldForMenu_ || now < nextLook_) return;
  nextLook_ = now + kLookInterval;
  {
    const ToolkitFloatState toolkit;
    for (int i = 0;
         i < kIterationsPerPoll && !heldForMenu_ && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }
  Deliver();
}

bool EventPump::WaitEvents(const Deadline& deadline) {
  if (beforeLook_) beforeLook_();
  if (Deliver()) return true;
  // The queue is empty when the program waits: a menu key whose menu did not open holds nothing.
  heldForMenu_ = false;
  if (deadline.Passed()) return false;
  // The timer only wakes the main loop; whether the deadline passed is read from the clock, and a
  // timer that woke it a little early is set again.
  bool fired = false;
  guint timer = 0;
  bool delivered = false;
  while (!delivered && !deadline.Passed()) {
    if (!deadline.IsNever() && (timer == 0 || fired)) {
      fired = false;
      timer = g_timeout_add_full(G_PRIORITY_HIGH, static_cast<guint>(deadline.TimeoutMs()),
                                 TimerFired, &fired, nullptr);
    }
    {
      const ToolkitFloatState toolkit;
      g_main_context_iteration(nullptr, TRUE);
    }
    if (beforeLook_) beforeLook_();
    delivered = Deliver();
  }
  if (timer != 0 && !fired) g_source_remove(timer);
  return delivered;
}

}  // namespace tavorix::platform::desktop
