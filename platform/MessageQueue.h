// The message queue of the program's single thread: posted messages first, then the quit request,
// then a Paint for a shown window with an invalid area. Messages are looked at, taken, waited for,
// sent to a window's procedure at once or dispatched to it, and given their default processing.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Backend.h"
#include "platform/Deadline.h"
#include "platform/Message.h"
#include "platform/WindowTable.h"

namespace tavorix::platform {

class Platform;

class MessageQueue {
 public:
  MessageQueue(Platform& platform, WindowTable& windows, EventBackend& events)
      : platform_(platform), windows_(windows), events_(events) {}

  // Looks at the queue without waiting. With `remove` the message is taken. Pending native events
  // are gathered first.
  bool Peek(Message& out, bool remove);
  // Takes the next message, waiting for one. Returns false when it is the quit message. Inline
  // for the usual case of a key wait: with nothing queued, no quit and no window to paint the
  // wait comes at once (it takes the backend's waiting events first: a look at them before it
  // would only ask the backend twice), and the first message it posts goes straight to `out`.
  bool Get(Message& out) {
    if (handedOver_ == nullptr && queue_.Empty() && !quitCode_ &&
        windows_.FirstToPaint() == nullptr) {
      receiver_ = &out;
      const bool waited = events_.WaitEvents(Deadline::Never());
      receiver_ = nullptr;
      if (handedOver_ != nullptr) [[likely]] {
        handedOver_ = nullptr;
        NoteKeyState(out);
        return out.kind != MessageKind::Quit;
      }
      return GetAfterWait(out, waited);
    }
    return GetFromQueue(out);
  }
  // Waits until a message can be taken or `timeoutMs` has passed (-1: no limit, 0: a look),
  // taking nothing. Returns true when a message is there.
  bool Wait(int timeoutMs);
  // Inline with Dispatch: every typed key passes through both.
  void Post(const Message& message) {
    ++posted_;
    if (receiver_ != nullptr) {
      HandOver(message);
      return;
    }
    queue_.PushBack(message);
  }
  void PostQuit(std::uintptr_t code);
  // How many messages were posted so far: a backend's wait compares it before and after to tell
  // whether what came in became a message.
  std::uint64_t Posted() const { return posted_; }
  // Calls the window's procedure at once; 0 for a window that does not exist.
  std::intptr_t Send(WindowHandle window, MessageKind kind, std::uintptr_t wParam = 0,
                     std::intptr_t lParam = 0) {
    const WindowState* state = windows_.Find(window);
    if (state == nullptr || state->procedure == nullptr) return 0;
    return state->procedure(window, kind, wParam, lParam);
  }
  std::intptr_t Dispatch(const Message& message) {
    const std::intptr_t result = Send(message.window, message.kind, message.wParam, message.lParam);
    if (message.kind == MessageKind::Paint) ValidateUnanswered(message.window);
    return result;
  }
  // The default processing of a message (closing destroys, erasing fills with the class brush,
  // activating takes the focus, ...). In DefaultProcedure.cpp.
  std::intptr_t DefaultProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                 std::intptr_t lParam);
  // The state of a key as of the key messages taken so far.
  bool IsKeyDown(std::uint16_t virtualKey) const { return keysDown_.test(virtualKey); }

 private:
  // The posted messages, oldest first, in a ring that doubles when it is full: once it has grown
  // to what the program posts between two takes, posting and taking allocate nothing.
  class PostedMessages {
   public:
    bool Empty() const { return count_ == 0; }
    const Message& Front() const { return slots_[first_]; }
    void PopFront() {
      first_ = (first_ + 1) & mask_;
      --count_;
    }
    void PushBack(const Message& message) {
      if (count_ == capacity_) Grow();
      slots_[(first_ + count_) & mask_] = message;
      ++count_;
    }
    void PushFront(const Message& message) {
      if (count_ == capacity_) Grow();
      first_ = (first_ - 1) & mask_;
      slots_[first_] = message;
      ++count_;
    }

   private:
    void Grow();

    std::vector<Message> slots_;  // a power of two of them, or none
    std::size_t capacity_ = 0;    // their number
    std::size_t mask_ = 0;        // their number less one
    std::size_t first_ = 0;
    std::size_t count_ = 0;
  };

  // Looks at the queue after the backend's events were gathered; Peek without the gathering.
  bool Look(Message& out, bool remove);
  // Get with something there to take (or handed over) before the wait.
  bool GetFromQueue(Message& out);
  // Get after a wait that handed nothing over: `waited` tells whether the wait posted anything.
  bool GetAfterWait(Message& out, bool waited);
  // Takes the oldest posted message (there is one) into `out`, noting the key state it changes.
  void TakeFront(Message& out);
  // Notes the key state that a key message taken changes (the four key messages follow each
  // other, the presses first of each pair), or the loss of the focus to a window of another
  // program.
  static_assert(
      static_cast<int>(MessageKind::KeyUp) == static_cast<int>(MessageKind::KeyDown) + 1 &&
      static_cast<int>(MessageKind::SysKeyDown) == static_cast<int>(MessageKind::KeyDown) + 2 &&
      static_cast<int>(MessageKind::SysKeyUp) == static_cast<int>(MessageKind::KeyDown) + 3);
  void NoteKeyState(const Message& taken) {
    const auto keyMessage =
        static_cast<unsigned>(taken.kind) - static_cast<unsigned>(MessageKind::KeyDown);
    if (keyMessage < 4) {
      keysDown_.set(static_cast<std::uint16_t>(taken.wParam), (keyMessage & 1) == 0);
    } else if (taken.kind == MessageKind::KillFocus && taken.wParam == 0) [[unlikely]] {
      // That window gets the releases of the keys held now: they would stay down for ever.
      keysDown_.reset();
    }
  }
  // The first message posted while a Get waits with nothing queued goes straight into the Get's
  // message instead of through the ring.
  void HandOver(const Message& message) {
    // Field by field, like TakeFront: the message was made a moment ago, field by field.
    receiver_->window = message.window;
    receiver_->kind = message.kind;
    receiver_->wParam = message.wParam;
    receiver_->lParam = message.lParam;
    handedOver_ = receiver_;
    receiver_ = nullptr;
  }
  // A look at the queue from inside a Get's wait (a procedure answering what the backend sent
  // it) finds the message handed to that Get where it belongs, at the front of the queue.
  void TakeBackHandedOver() {
    receiver_ = nullptr;
    if (handedOver_ == nullptr) return;
    queue_.PushFront(*handedOver_);
    handedOver_ = nullptr;
  }
  // A paint that the procedure left unanswered validates the window, so the queue never spins.
  void ValidateUnanswered(WindowHandle window);

  Platform& platform_;
  WindowTable& windows_;
  EventBackend& events_;
  PostedMessages queue_;
  std::optional<std::uintptr_t> quitCode_;
  std::bitset<65536> keysDown_;  // by virtual key: down as of the key messages taken
  std::uint64_t posted_ = 0;
  Message* receiver_ = nullptr;    // the message of a Get waiting with nothing queued
  Message* handedOver_ = nullptr;  // it, once a message was handed over, until the Get returns
};

}  // namespace tavorix::platform
