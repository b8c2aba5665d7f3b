// Reading a stream of bytes that may come slowly (standard input of a pipe run) by a deadline.
// One implementation per operating system (posix/InputStream.cpp: poll and read).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Deadline.h"

namespace tavorix::platform {

// Holds each standard stream that the process was started without (a closed descriptor 0, 1 or 2)
// on the null device, so that no descriptor the program opens later takes its number: standard
// input then reads as ended, and the other two fail on writing as a closed descriptor does. Called
// first thing at start; nothing to do where handles are not numbered so (Windows).
void ReserveStandardStreams();

class InputStream {
 public:
  // The stream of a C file descriptor (0: standard input); it is read, never closed.
  explicit InputStream(int descriptor);
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  enum class Result : std::uint8_t { Data, Nothing, End };
  // Appends to `into` what the stream has by the deadline: Data when bytes came, Nothing when
  // none came in time (or the wait was interrupted), End at the end of the stream or on an error.
  Result Read(const Deadline& deadline, std::string& into);

  // What the operating system's side keeps; shared, since it may outlive the stream.
  struct Reader;

 private:
  std::shared_ptr<Reader> reader_;
};

}  // namespace tavorix::platform
