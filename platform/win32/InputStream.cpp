// Reading standard input by a deadline on Windows. A pipe's handle cannot be waited on, so a
// thread of its own reads it with blocking reads and hands what came over through an event that
// can be waited on with a timeout. The thread keeps its share of the state alive by itself, so
// the stream may go while the thread still waits in a read; the process's end takes the thread.
#include "platform/win32/WindowsApi.h"

#include <io.h>

#include <mutex>

#include "platform/InputStream.h"

namespace tavorix::platform {

struct InputStream::Reader {
  HANDLE handle = INVALID_HANDLE_VALUE;
  HANDLE arrived = nullptr;  // set while `bytes` holds something or the end has come
  std::mutex lock;
  std::string bytes;
  bool ended = false;

  ~Reader() {
    if (arrived != nullptr) CloseHandle(arrived);
  }
};

namespace {

struct ThreadStart {
  std::shared_ptr<InputStream::Reader> reader;
};

DWORD WINAPI ReadUntilTheEnd(void* parameter) {
  const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
  InputStream::Reader& reader = *start->reader;
  char buffer[4096];
  for (;;) {
    DWORD count = 0;
    const BOOL ok = ReadFile(reader.handle, buffer, sizeof buffer, &count, nullptr);
    const std::lock_guard<std::mutex> guard(reader.lock);
    if (!ok || count == 0) {
      reader.ended = true;
      SetEvent(reader.arrived);
      return 0;
    }
    reader.bytes.append(buffer, count);
    SetEvent(reader.arrived);
  }
}

}  // namespace

void ReserveStandardStreams() {}

InputStream::InputStream(int descriptor) : reader_(std::make_shared<Reader>()) {
  reader_->handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  reader_->arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
  if (reader_->handle != INVALID_HANDLE_VALUE && reader_->arrived != nullptr) {
    auto* start = new ThreadStart{reader_};
    thread = CreateThread(nullptr, 0, ReadUntilTheEnd, start, 0, nullptr);
    if (thread == nullptr) delete start;
  }
  if (thread != nullptr) {
    CloseHandle(thread);
  } else {
    reader_->ended = true;
  }
}

// The event goes with the state, once the thread no longer holds it either.
InputStream::~InputStream() = default;

InputStream::Result InputStream::Read(const Deadline& deadline, std::string& into) {
  Reader& reader = *reader_;
  {
    const std::lock_guard<std::mutex> guard(reader.lock);
    if (reader.bytes.empty() && reader.ended) return Result::End;
  }
  const int timeout = deadline.TimeoutMs();
  if (reader.arrived == nullptr ||
      WaitForSingleObject(reader.arrived, timeout < 0 ? INFINITE : static_cast<DWORD>(timeout)) !=
          WAIT_OBJECT_0) {
    return Result::Nothing;
  }
  const std::lock_guard<std::mutex> guard(reader.lock);
  if (reader.bytes.empty()) return reader.ended ? Result::End : Result::Nothing;
  into += reader.bytes;
  reader.bytes.clear();
  if (!reader.ended) ResetEvent(reader.arrived);
  return Result::Data;
}

}  // namespace tavorix::platform
