#include "input/KeyBuffer.h"

#include <algorithm>
#include <new>

#include "base/Break.h"
#include "base/Fault.h"
#include "base/MainWindow.h"
#include "base/Supervisor.h"
#include "base/WindowRecord.h"

namespace tavorix {

using platform::ThePlatform;
using platform::WindowHandle;

namespace {

// Empty polls that follow each other with nothing in between (no message, at most a few
// statements of the polling loop) let the thread sleep until a message arrives, longer each time:
// 1, 2, 4, ... up to 100 ms. An empty poll after anything else returns at once.
constexpr int kLongestIdleWaitMs = 100;
constexpr std::uint32_t kPollLoopStatements = 4;

struct IdlePolls {
  std::uint32_t streak = 0;      // empty polls in a row so far
  std::uint32_t statements = 0;  // the statement count at the last empty poll
  std::uint64_t posted = 0;      // the message count after the last empty poll
};

IdlePolls& TheIdlePolls() {
  static IdlePolls polls;
  return polls;
}

// Called for an empty poll: waits as long as the streak of empty polls asks.
void WaitAfterEmptyPoll() {
  IdlePolls& idle = TheIdlePolls();
  platform::MessageQueue& messages = ThePlatform().Messages();
  const std::uint32_t statements = TheSupervisor().statementsRun;
  const bool idleLoop = idle.streak > 0 && messages.Posted() == idle.posted &&
                        statements - idle.statements <= kPollLoopStatements;
  idle.streak = idleLoop ? idle.streak + 1 : 1;
  idle.statements = statements;
  idle.posted = messages.Posted();  // a message that ends the wait ends the streak too
  if (idle.streak > 1) {
    const int shift = static_cast<int>(std::min<std::uint32_t>(idle.streak - 2, 7));
    messages.Wait(std::min(1 << shift, kLongestIdleWaitMs));
  }
}

// Releases the key buffer with the window's record.
void DeleteKeyBuffer(KeyBuffer* buffer) {
  delete buffer;
}

}  // namespace

void key_buffer_detail::BeepFull() {
  ThePlatform().Dialogs().Beep();
}

void ResetIdlePolls() {
  TheIdlePolls() = {};
}

bool CreateKeyBuffer(WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return false;
  auto* buffer = new (std::nothrow) KeyBuffer;
  if (buffer == nullptr) return false;
  record->keys = WindowPart<KeyBuffer>(buffer, &DeleteKeyBuffer);
  return true;
}

void ReleaseKeyBuffer(WindowHandle window) {
  if (WindowRecord* record = FindWindowRecord(window)) record->keys.reset();
}

void ClearKeyBuffer(WindowHandle window) {
  if (KeyBuffer* buffer = FindKeyBuffer(window)) {
    buffer->readPosition = 0;
    buffer->writePosition = 0;
  }
}

bool KeyBufferHasKeys(WindowHandle window) {
  const KeyBuffer* buffer = FindKeyBuffer(window);
  return buffer != nullptr && !buffer->Empty();
}

std::uint8_t TakeKey(WindowHandle window) {
  if (!ThePlatform().Windows().IsWindow(window)) CommonEnd();
  KeyBuffer* buffer = FindKeyBuffer(window);
  if (buffer == nullptr || buffer->Empty()) return 0;
  if (buffer->ring[buffer->readPosition] == kCodeBreak) {
    HandleBreak();
    ++buffer->readPosition;
    return 0;
  }
  return buffer->Take();
}

TextString PollKey(int device) {
  const WindowHandle window = LiveMainWindow();
  if (window == 0) {
    RaiseError(kNoMainWindow);
    return TextString();
  }
  if (device != 0) {
    RaiseError(1002);
    return TextString();
  }
  if (!KeyBufferHasKeys(window)) {
    WaitAfterEmptyPoll();
    return TextString();
  }
  TheIdlePolls().streak = 0;
  std::uint8_t byte = TakeKey(window);
  if (byte == kCodeDelete) byte = kCodeRubOut;
  if (byte == 0) return TextString();
  const char text = static_cast<char>(byte);
  return TextString(std::string_view(&text, 1));
}

}  // namespace tavorix
