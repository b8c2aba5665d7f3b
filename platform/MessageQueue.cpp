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
  first_ = 0;
}

bool MessageQueue::Peek(Message& out, bool remove) {
  events_.PollEvents();
  if (!queue_.Empty()) {
    out = queue_.Front();
    if (remove) TakeFront();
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

void MessageQueue::NoteKeys(const Message& taken) {
  const auto key = static_cast<std::uint16_t>(taken.wParam);
  switch (taken.kind) {
    case MessageKind::KeyDown:
    case MessageKind::SysKeyDown:
      if (!IsKeyDown(key)) keysDown_.push_back(key);
      break;
    case MessageKind::KeyUp:
    case MessageKind::SysKeyUp: std::erase(keysDown_, key); break;
    default: break;
  }
}

void MessageQueue::TakeFront() {
  const Message& taken = queue_.Front();
  NoteKeys(taken);
  queue_.PopFront();
}

bool MessageQueue::Get(Message& out) {
  while (!Peek(out, true)) {
    if (events_.WaitEvents(Deadline::Never())) {
      // The queue was empty before the wait, so what the wait posted is at its front: a second
      // look at the backend's events could only queue more behind it.
      if (queue_.Empty()) continue;
      out = queue_.Front();
      TakeFront();
      break;
    }
    if (Peek(out, true)) break;
    // No event can ever come again: the program is told to end instead of waiting for ever.
    out = Message{0, MessageKind::Quit, 0, 0};
    return false;
  }
  return out.kind != MessageKind::Quit;
}

bool MessageQueue::Wait(int timeoutMs) {
  const Deadline deadline = Deadline::After(timeoutMs);
  Message message;
  while (!Peek(message, false)) {
    if (!events_.WaitEvents(deadline)) return Peek(message, false);
  }
  return true;
}

void MessageQueue::Post(const Message& message) {
  queue_.PushBack(message);
  ++posted_;
}

void MessageQueue::PostQuit(std::uintptr_t code) {
  quitCode_ = code;
}

std::intptr_t MessageQueue::Send(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  const WindowState* state = windows_.Find(window);
  if (state == nullptr || state->procedure == nullptr) return 0;
  return state->procedure(window, kind, wParam, lParam);
}

std::intptr_t MessageQueue::Dispatch(const Message& message) {
  const std::intptr_t result = Send(message.window, message.kind, message.wParam, message.lParam);
  // A paint that the procedure left unanswered validates the window, so the queue never spins.
  if (message.kind == MessageKind::Paint) platform_.Painting().Validate(message.window);
  return result;
}

bool MessageQueue::IsKeyDown(std::uint16_t virtualKey) const {
  return std::find(keysDown_.begin(), keysDown_.end(), virtualKey) != keysDown_.end();
}

}  // namespace tavorix::platform
