#include "platform/terminal/TerminalSession.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace tavorix::platform::terminal {
namespace {

// Signals that become events of the program: the terminal's size, the user closing it, and an
// interrupt sent from outside (which is the break, as Ctrl+C is inside).
constexpr std::array<int, 4> kForwardedSignals = {SIGWINCH, SIGHUP, SIGTERM, SIGINT};
// The signals whose default action leaves the process running: ignored or stopping it. Every other
// signal ends the process, and the terminal is restored before it does.
constexpr std::array<int, 8> kSignalsThatDoNotEnd = {SIGCHLD, SIGCONT, SIGURG,  SIGWINCH,
                                                     SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU};
// Signals that the processor raises for the instruction that runs: returning from the handler
// runs it again, so that it reaches the previous handler with its own details.
constexpr std::array<int, 4> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalSlots = 65;
constexpr std::size_t kSequenceCapacity = 512;

// What the signal handlers need, prepared before they can run: everything here is written only
// while no handler is installed, or read as a whole by the handlers.
struct RestoreRecord {
  volatile std::sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
  termios raw{};
  char restore[kSequenceCapacity] = {};
  std::size_t restoreLength = 0;
  char setup[kSequenceCapacity] = {};
  std::size_t setupLength = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
  // Standard error while it would write into the program's screen: kept in a memory file and
  // written out once the terminal is the user's again.
  int heldErrors = -1;
  int realErrors = -1;
  struct sigaction previous[kSignalSlots] = {};
  bool installed[kSignalSlots] = {};
  std::terminate_handler previousTerminate = nullptr;
  bool atExitRegistered = false;
};
RestoreRecord theRestore;

template <std::size_t N>
bool Among(const std::array<int, N>& signals, int signal) {
  return std::find(signals.begin(), signals.end(), signal) != signals.end();
}

// Every signal that ends the process by default and can be caught: from 1 to the last real-time
// signal, without the ones the C library keeps for itself between the classic and the real-time
// ones.
std::vector<int> EndingSignals() {
  std::vector<int> signals;
  for (int signal = 1; signal <= SIGRTMAX && signal < kSignalSlots; ++signal) {
    if (signal > SIGSYS && signal < SIGRTMIN) continue;
    if (signal == SIGKILL || Among(kSignalsThatDoNotEnd, signal)) continue;
    signals.push_back(signal);
  }
  return signals;
}

// Async-signal-safe.
void WriteFully(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: standard error is the terminal's again, and what was held back is written.
void ReleaseErrors() {
  if (theRestore.heldErrors < 0) return;
  const int held = theRestore.heldErrors;
  theRestore.heldErrors = -1;
  dup2(theRestore.realErrors, STDERR_FILENO);
  close(theRestore.realErrors);
  theRestore.realErrors = -1;
  char buffer[1024];
  for (off_t at = 0;;) {
    const ssize_t got = pread(held, buffer, sizeof buffer, at);
    if (got <= 0) break;
    WriteFully(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
    at += got;
  }
  close(held);
}

// Async-signal-safe: hands the terminal back once, then shows what went to standard error.
void RestoreTerminalNow() {
  if (!theRestore.active) return;
  theRestore.active = 0;
  WriteFully(theRestore.fd, theRestore.restore, theRestore.restoreLength);
  tcsetattr(theRestore.fd, TCSANOW, &theRestore.saved);
  ReleaseErrors();
}

// Standard error is held back while it is the terminal the program draws on: a report written
// there (an assertion, a sanitizer, the reason of an uncaught exception) would be drawn into the
// program's screen and wiped with it.
void HoldErrors() {
  // The terminal of the program is the controlling terminal of its session.
  if (!isatty(STDERR_FILENO) || tcgetsid(STDERR_FILENO) != getsid(0)) return;
  const int held = memfd_create("tavorix4-errors", MFD_CLOEXEC);
  const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (held < 0 || real < 0 || dup2(held, STDERR_FILENO) < 0) {
    if (held >= 0) close(held);
    if (real >= 0) close(real);
    return;
  }
  theRestore.heldErrors = held;
  theRestore.realErrors = real;
}

// An exception that nothing caught: the terminal is the user's again before its reason is given,
// in one line, on the normal screen.
[[noreturn]] void TerminateOnTheNormalScreen() {
  RestoreTerminalNow();
  std::string reason = "unknown exception";
  if (const std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& exception) {
      reason = exception.what();
    } catch (...) {
    }
  }
  std::fprintf(stderr, "%s: uncaught exception: %s\n", program_invocation_short_name,
               reason.c_str());
  std::fflush(stderr);
  std::abort();
}

void ForwardSignal(int signal) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (theRestore.pipeWrite >= 0) (void)!write(theRestore.pipeWrite, &byte, 1);
  errno = savedErrno;
}

void FatalSignal(int signal, siginfo_t* info, void* /*context*/) {
  RestoreTerminalNow();
  sigaction(signal, &theRestore.previous[signal], nullptr);
  // A fault of the program itself strikes again on return and reaches the previous handler with
  // its own details; any other signal is raised again. It is blocked until we return.
  const bool fault = Among(kFaultSignals, signal) && info != nullptr && info->si_code > 0;
  if (!fault) raise(signal);
}

void SuspendSignal(int /*signal*/) {
  const int savedErrno = errno;
  const bool active = theRestore.active != 0;
  if (active) {
    WriteFully(theRestore.fd, theRestore.restore, theRestore.restoreLength);
    tcsetattr(theRestore.fd, TCSANOW, &theRestore.saved);
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Here the process has been continued.
  signal(SIGTSTP, SuspendSignal);
  if (active) {
    tcsetattr(theRestore.fd, TCSANOW, &theRestore.raw);
    WriteFully(theRestore.fd, theRestore.setup, theRestore.setupLength);
    ForwardSignal(SIGCONT);
  }
  errno = savedErrno;
}

void RestoreAtExit() {
  RestoreTerminalNow();
}

// A signal the process was started to ignore stays ignored. Called with every signal blocked, so
// that none can meet the handler of a signal that is to stay ignored.
void Install(int signal, const struct sigaction& action) {
  if (sigaction(signal, &action, &theRestore.previous[signal]) != 0) return;
  theRestore.installed[signal] = true;
  if (theRestore.previous[signal].sa_handler == SIG_IGN) {
    sigaction(signal, &theRestore.previous[signal], nullptr);
    theRestore.installed[signal] = false;
  }
}

void UninstallAll() {
  for (int signal = 1; signal < kSignalSlots; ++signal) {
    if (theRestore.installed[signal]) sigaction(signal, &theRestore.previous[signal], nullptr);
    theRestore.installed[signal] = false;
  }
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  Install(signal, action);
}

void InstallFatal(int signal) {
  struct sigaction action {};
  action.sa_sigaction = FatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  Install(signal, action);
}

termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

bool CopySequence(char (&target)[kSequenceCapacity], std::size_t& length, std::string_view text) {
  if (text.size() > kSequenceCapacity) return false;
  std::memcpy(target, text.data(), text.size());
  length = text.size();
  return true;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && isatty(STDIN_FILENO)) fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return nullptr;
  if (!isatty(fd)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TerminalSession>(new TerminalSession(fd));
}

TerminalSession::~TerminalSession() {
  Leave();
  close(fd_);
}

bool TerminalSession::Enter(std::string_view setup, std::string_view restore) {
  if (entered_ || theRestore.active) return false;
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) return false;
  int pipe[2];
  if (pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  theRestore.fd = fd_;
  theRestore.saved = saved;
  theRestore.raw = RawModes(saved);
  if (!CopySequence(theRestore.restore, theRestore.restoreLength, restore) ||
      !CopySequence(theRestore.setup, theRestore.setupLength, setup)) {
    close(pipe[0]);
    close(pipe[1]);
    return false;
  }
  theRestore.pipeRead = pipe[0];
  theRestore.pipeWrite = pipe[1];

  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &before);
  // Writing to a terminal that has gone fails instead of ending the program.
  Install(SIGPIPE, SIG_IGN);
  for (const int signal : kForwardedSignals) Install(signal, ForwardSignal);
  for (const int signal : EndingSignals()) {
    if (signal != SIGPIPE && !Among(kForwardedSignals, signal)) InstallFatal(signal);
  }
  Install(SIGTSTP, SuspendSignal);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  HoldErrors();
  theRestore.previousTerminate = std::set_terminate(TerminateOnTheNormalScreen);
  if (!theRestore.atExitRegistered) {
    std::atexit(RestoreAtExit);
    theRestore.atExitRegistered = true;
  }

  tcsetattr(fd_, TCSANOW, &theRestore.raw);
  theRestore.active = 1;
  entered_ = true;
  Write(setup);
  return true;
}

void TerminalSession::Leave(std::string_view afterwards) {
  if (!entered_) return;
  entered_ = false;
  if (theRestore.active) {
    theRestore.active = 0;
    if (!gone_) Write({theRestore.restore, theRestore.restoreLength});
    tcsetattr(fd_, TCSADRAIN, &theRestore.saved);
    if (!gone_) Write(afterwards);
  }
  ReleaseErrors();
  std::set_terminate(theRestore.previousTerminate);
  UninstallAll();
  close(theRestore.pipeRead);
  close(theRestore.pipeWrite);
  theRestore.pipeRead = theRestore.pipeWrite = -1;
}

int TerminalSession::SignalDescriptor() const {
  return theRestore.pipeRead;
}

bool TerminalSession::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd_, POLLOUT, 0};
      poll(&ready, 1, 100);
    } else if (written < 0 && errno != EINTR) {
      gone_ = true;
    }
  }
  return !gone_;
}

std::string TerminalSession::Read(bool& ended) {
  char buffer[kReadSize];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno == EINTR) continue;
    ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    return {};
  }
}

std::vector<int> TerminalSession::TakeSignals() {
  std::vector<int> signals;
  unsigned char bytes[64];
  for (;;) {
    const ssize_t got =
        theRestore.pipeRead < 0 ? -1 : read(theRestore.pipeRead, bytes, sizeof bytes);
    if (got <= 0) break;
    signals.insert(signals.end(), bytes, bytes + got);
  }
  return signals;
}

Size TerminalSession::QuerySize() const {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {80, 24};
  return {std::min<std::int32_t>(size.ws_col, kLargestScreen.width),
          std::min<std::int32_t>(size.ws_row, kLargestScreen.height)};
}

}  // namespace tavorix::platform::terminal
