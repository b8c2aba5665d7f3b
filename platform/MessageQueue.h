// The message queue of the program's single thread: posted messages first, then the quit request,
// then a Paint for a shown window with an invalid area. Messages are looked at, taken, waited for,
// sent to a window's procedure at once or dispatched to it, and given their default processing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Message.h"

namespace tavorix::platform {

class EventBackend;
class Platform;
class WindowTable;

class MessageQueue {
 public:
  MessageQueue(Platform& platform, WindowTable& windows, EventBackend& events)
      : platform_(platform), windows_(windows), events_(events) {}

  // Looks at the queue without waiting. With `remove` the message is taken. Pending native events
  // are gathered first.
  bool Peek(Message& out, bool remove);
  // Takes the next message, waiting for one. Returns false when it is the quit message.
  bool Get(Message& out);
  // Waits until a message can be taken or `timeoutMs` has passed (-1: no limit, 0: a look),
  // taking nothing. Returns true when a message is there.
  bool Wait(int timeoutMs);
  void Post(const Message& message);
  void PostQuit(std::uintptr_t code);
  // How many messages were posted so far: a backend's wait compares it before and after to tell
  // whether what came in became a message.
  std::uint64_t Posted() const { return posted_; }
  // Calls the window's procedure at once; 0 for a window that does not exist.
  std::intptr_t Send(WindowHandle window, MessageKind kind, std::uintptr_t wParam = 0,
                     std::intptr_t lParam = 0);
  std::intptr_t Dispatch(const Message& message);
  // The default processing of a message (closing destroys, erasing fills with the class brush,
  // activating takes the focus, ...). In DefaultProcedure.cpp.
  std::intptr_t DefaultProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                 std::intptr_t lParam);
  // The state of a key as of the key messages taken so far.
  bool IsKeyDown(std::uint16_t virtualKey) const;

 private:
  // The posted messages, oldest first, in a ring that doubles when it is full: once it has grown
  // to what the program posts between two takes, posting and taking allocate nothing.
  class PostedMessages {
   public:
    bool Empty() const { return count_ == 0; }
    const Message& Front() const { return slots_[first_]; }
    void PopFront() {
      first_ = (first_ + 1) & (slots_.size() - 1);
      --count_;
    }
    void PushBack(const Message& message) {
      if (count_ == slots_.size()) Grow();
      slots_[(first_ + count_) & (slots_.size() - 1)] = message;
      ++count_;
    }

   private:
    void Grow();

    std::vector<Message> slots_;  // a power of two of them, or none
    std::size_t first_ = 0;
    std::size_t count_ = 0;
  };

  // Takes the oldest posted message (there is one), noting the key state it changes.
  void TakeFront();
  void NoteKeys(const Message& taken);

  Platform& platform_;
  WindowTable& windows_;
  EventBackend& events_;
  PostedMessages queue_;
  std::optional<std::uintptr_t> quitCode_;
  std::vector<std::uint16_t> keysDown_;
  std::uint64_t posted_ = 0;
};

}  // namespace tavorix::platform
