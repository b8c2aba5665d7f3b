// The desktop's events as native events of the window system. GTK's callbacks only record what
// happened; the pump hands the records to the platform after the toolkit's main loop has returned
// from them, so no code of the program ever runs inside a toolkit callback. Waits block in the
// main loop until something is recorded or the deadline passes; nothing spins.
#pragma once

#include <chrono>
#include <deque>
#include <functional>

#include "platform/Backend.h"
#include "platform/NativeEvents.h"

namespace tavorix::platform::desktop {

class EventPump final : public EventBackend {
 public:
  using Record = std::function<void(NativeEvents&)>;

  void Attach(Platform& platform) { platform_ = &platform; }

  // What a callback saw, to be handed to the platform's native events later.
  void Add(Record record) {
    records_.push_back(std::move(record));
    latestKey_ = nullptr;
  }
  // Replaces the newest record when it was added with the same key and nothing came after it (for
  // pointer motion, of which only the last place matters).
  void AddLatest(const void* key, Record record);

  // A key that opens the system menu was recorded: what the desktop sends after it is the menu's,
  // so the toolkit is not asked for more events until the menu opens (or the program waits).
  void HoldForMenu() { heldForMenu_ = true; }
  void MenuOpened() { heldForMenu_ = false; }

  // Runs before every look at the toolkit: the windows show what was drawn and left pending.
  void SetBeforeLook(std::function<void()> beforeLook) { beforeLook_ = std::move(beforeLook); }

  void PollEvents() override;
  bool WaitEvents(const Deadline& deadline) override;

 private:
  // Hands every record to the platform; true when there was one.
  bool Deliver();

  Platform* platform_ = nullptr;
  std::deque<Record> records_;
  const void* latestKey_ = nullptr;
  std::function<void()> beforeLook_;
  std::chrono::steady_clock::time_point nextLook_{};
  bool heldForMenu_ = false;
};

}  // namespace tavorix::platform::desktop
