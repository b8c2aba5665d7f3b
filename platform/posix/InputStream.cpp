// Reading a descriptor by a deadline with poll and read; the standard streams held open at start.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/InputStream.h"
#include "platform/PipeSignals.h"

namespace tavorix::platform {

void ReserveStandardStreams() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // Open for reading only: reads give the end at once, writes fail with EBADF as before.
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != descriptor) {
      ::dup2(held, descriptor);
      ::close(held);
    }
  }
}

struct InputStream::Reader {
  int descriptor;
};

InputStream::InputStream(int descriptor) : reader_(std::make_shared<Reader>(Reader{descriptor})) {}

InputStream::~InputStream() = default;

InputStream::Result InputStream::Read(const Deadline& deadline, std::string& into) {
  // A signal of the run wakes the wait as well (a descriptor of -1 is not watched).
  pollfd watch[2] = {{reader_->descriptor, POLLIN, 0}, {PipeSignalDescriptor(), POLLIN, 0}};
  const int ready = ::poll(watch, 2, deadline.TimeoutMs());
  if (ready < 0 && errno == EINTR) return Result::Nothing;
  if (ready == 0 || (ready > 0 && watch[0].revents == 0)) return Result::Nothing;
  char buffer[4096];
  const ssize_t count = ready < 0 ? -1 : ::read(reader_->descriptor, buffer, sizeof buffer);
  if (count < 0 && errno == EINTR) return Result::Nothing;
  if (count <= 0) return Result::End;
  into.append(buffer, static_cast<std::size_t>(count));
  return Result::Data;
}

}  // namespace tavorix::platform
