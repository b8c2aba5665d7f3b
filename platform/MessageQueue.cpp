#include "platform/MessageQueue.h"

#include <algorithm>
#include <utility>

#include "platform/Backend.h"
#include "platform/Platform.h"

namespace tavorix::platform {

void MessageQueue::PostedMessages::Grow() {
  std::vector<Message> slots(slots_.empty() ? 16 : 2 * slots_.size());
  for (std::size_t i = 0; i < count_; ++i) slots[i] = slots_[(first_ + i) & (slots_.size() - 1)];
  slots_ = std::move(slots);
  capacity_ = slots_.size();
  mask_ = capacity_ - 1;
  first_ = 0;
}

bool MessageQueue::Peek(Message& out, bool remove) {
  TakeBackHandedOver();
  events_.PollEvents();
  return Look(out, remove);
}

inline bool MessageQueue::Look(Message& out, bool remove) {
  if (!queue_.Empty()) {
    if (remove) {
      TakeFront(out);
    } else {
      out = queue_.Front();
    }
    return true;
  }
  if (quitCode_) {
    out = Message{0, MessageKind::Quit, *quitCode_, 0};
    if (remove) quitCode_.reset();
    return true;
  }
  if (const WindowState* toPaint = windows_.FirstToPaint()) {
    out = Message{toPaint->handle, MessageKind::Paint, 0, 0};
    return true;
  }
  return false;
}

inline void MessageQueue::TakeFront(Message& out) {
  // Field by field: the message was posted a moment ago, field by field, and a copy in wider
  // pieces would have to wait for those writes to reach the cache.
  const Message& front = queue_.Front();
  out.window = front.window;
  out.kind = front.kind;
  out.wParam = front.wParam;
  out.lParam = front.lParam;
  queue_.PopFront();
  NoteKeyState(out);
}

bool MessageQueue::GetFromQueue(Message& out) {
  TakeBackHandedOver();
  events_.PollEvents();
  if (Look(out, true)) return out.kind != MessageKind::Quit;
  // Nothing there after all: the wait comes next.
  return Get(out);
}

bool MessageQueue::GetAfterWait(Message& out, bool waited) {
  if (waited) {
    // The queue was empty before the wait, so what the wait posted is at its front: a second
    // look at the backend's events could only queue more behind it.
    if (queue_.Empty()) return Get(out);
    TakeFront(out);
    return out.kind != MessageKind::Quit;
  }
  if (Peek(out, true)) return out.kind != MessageKind::Quit;
  // No event can ever come again: the program is told to end instead of waiting for ever.
  out = Message{0, MessageKind::Quit, 0, 0};
  return false;
}

bool MessageQueue::Wait(int timeoutMs) {
  TakeBackHandedOver();
  Message message;
  // A message that is there already needs no clock: the deadline is taken only for a real wait.
  if (Peek(message, false)) return true;
  const Deadline deadline = Deadline::After(timeoutMs);
  do {
    if (!events_.WaitEvents(deadline)) return Peek(message, false);
  } while (!Peek(message, false));
  return true;
}

void MessageQueue::PostQuit(std::uintptr_t code) {
  quitCode_ = code;
}

void MessageQueue::ValidateUnanswered(WindowHandle window) {
  platform_.Painting().Validate(window);
}

}  // namespace tavorix::platform
