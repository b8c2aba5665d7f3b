// The system's message queue as the source of native events: the thread's messages are
// translated and dispatched to the window procedures, which keep what they are told; the kept
// events then become the window system's messages.
#include "platform/win32/NativeRecords.h"

#include "platform/win32/SystemFloatFlags.h"
#include "platform/win32/Win32Backend.h"

namespace tavorix::platform::win32 {

namespace {

// The messages waiting for the thread, each to its window's procedure, until `held` is set. A
// quit message of the system is not the program's (the window system hands out its own), so it is
// dropped.
void DispatchWaiting(const bool& held) {
  const SystemFloatFlags system;
  MSG message;
  while (!held && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

void Win32Backend::PollEvents() {
  DispatchWaiting(heldForMenu_);
  DeliverKept();
}

bool Win32Backend::WaitEvents(const Deadline& deadline) {
  MessageQueue& messages = platform_->Messages();
  const std::uint64_t before = messages.Posted();
  for (;;) {
    PollEvents();
    if (messages.Posted() != before) return true;
    const int timeout = deadline.TimeoutMs();
    if (timeout == 0) return false;
    // The program waits with nothing to take: a menu key whose menu did not open holds nothing.
    heldForMenu_ = false;
    // Sleeps in the system's wait until a message for the thread comes.
    const DWORD waited = MsgWaitForMultipleObjectsEx(
        0, nullptr, timeout < 0 ? INFINITE : static_cast<DWORD>(timeout), QS_ALLINPUT,
        MWMO_INPUTAVAILABLE);
    if (waited == WAIT_TIMEOUT) {
      PollEvents();
      return messages.Posted() != before;
    }
  }
}

}  // namespace tavorix::platform::win32
