// The signals of a pipe run on Windows: the C runtime's SIGINT (Ctrl+C, Ctrl+Break) and SIGTERM.
// There is no descriptor to wake a wait; the wait for standard input sees the signal when it ends.
#include <csignal>

#include "platform/PipeSignals.h"

namespace tavorix::platform {

namespace {

volatile std::sig_atomic_t arrived = 0;
volatile std::sig_atomic_t first = 0;

void OnSignal(int signal) {
  if (first != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  first = signal;
  arrived = signal;
}

}  // namespace

void CatchPipeSignals() {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

int PipeSignalDescriptor() {
  return -1;
}

int TakePipeSignal() {
  const int signal = arrived;
  arrived = 0;
  return signal;
}

int EndingPipeSignal() {
  return first == SIGTERM ? first : 0;
}

}  // namespace tavorix::platform
