#include "platform/PipeSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tavorix::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

int wakeUp[2] = {-1, -1};
volatile std::sig_atomic_t arrived = 0;  // the first signal, until it is taken
volatile std::sig_atomic_t first = 0;    // the first signal, for good

void OnSignal(int signal) {
  if (first != 0) {
    // The run is ending already: this one ends the process as it would without a handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  first = signal;
  arrived = signal;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchPipeSignals() {
  if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // A write of the screen that waits for a slow reader goes on after the handler: the signal is
  // taken at the next wait, and no row is lost to an interrupted write. The wait itself (poll) is
  // never restarted, and the wake-up pipe makes it return at once anyway.
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    struct sigaction old {};
    // A signal that the parent had ignored stays ignored, as for any filter.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int PipeSignalDescriptor() {
  return wakeUp[0];
}

int TakePipeSignal() {
  const int signal = arrived;
  if (signal == 0) return 0;
  arrived = 0;
  char drained[16];
  while (::read(wakeUp[0], drained, sizeof drained) > 0) {
  }
  return signal;
}

int EndingPipeSignal() {
  return first == SIGTERM || first == SIGHUP ? first : 0;
}

}  // namespace tavorix::platform
