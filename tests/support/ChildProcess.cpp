/*
 * Runs a program as a child process, with its output and error streams collected in one in-memory
 * file. The constructor finds the program, opens the descriptors and forks; Wait polls for the
 * exit and stores the status, and Stop ends a child that is still running. The destructor calls
 * Stop before it closes the memory file, so the child is reaped first. Output can be read while
 * the child runs.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "tests/support/ArgumentVector.h"

namespace tavorix::test {
namespace {

using Clock = std::chrono::steady_clock;

// Follows the shell's convention for signals: a child ended by SIGKILL (9) gives 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

// Keeps descriptors off 0 to 2, where the child's dup2 calls could overwrite one still needed, or
// leave close-on-exec set when source and target are equal.
int AboveStandard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

std::filesystem::path FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    // For "/a:/b" the first round tries /a and leaves "/b"; the second finds no colon, tries /b
    // and ends.
    const std::size_t colon = rest.find(':');
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const SpawnOptions& options) {
  if (argv.empty()) return;
  const std::filesystem::path program = FindProgram(argv[0]);
  output_ = AboveStandard(memfd_create("child-output", MFD_CLOEXEC));
  const int input = AboveStandard(
      open(options.input.empty() ? "/dev/null" : options.input.c_str(), O_RDONLY | O_CLOEXEC));
  if (program.empty() || output_ < 0 || input < 0) {
    if (input >= 0) close(input);
    return;
  }
  // Everything the child needs is made before the fork: after it, only plain system calls.
  const std::vector<char*> args = ArgumentVector(argv);
  const std::vector<char*> env = ArgumentVector(environment);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, options.orphanSignal);
    // If the parent died before prctl took effect, its death signal would never come, so the child
    // leaves by itself.
    if (getppid() != parent) _exit(127);
    dup2(input, 0);
    dup2(output_, 1);
    dup2(output_, 2);
    // Clearing the descriptor flags drops close-on-exec, so this descriptor survives execve.
    if (options.keepOpen >= 0) fcntl(options.keepOpen, F_SETFD, 0);
    execve(program.c_str(), args.data(), env.data());
    _exit(127);
  }
  close(input);
  pid_ = child > 0 ? child : -1;
}

ChildProcess::~ChildProcess() {
  Stop();
  if (output_ >= 0) close(output_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  // A stored status is final: once reaped, the pid may belong to another process.
  if (status_ || !Started()) return status_;
  const auto end = Clock::now() + limit;
  for (;;) {
    int waitStatus = 0;
    const pid_t got = waitpid(pid_, &waitStatus, WNOHANG);
    if (got == pid_) {
      status_ = StatusOf(waitStatus);
      return status_;
    }
    if (got < 0 && errno != EINTR) {
      status_ = -1;
      return status_;
    }
    // Checked after waitpid, so even a zero limit polls once.
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (!Started()) return -1;
  if (!status_) {
    kill(pid_, SIGTERM);
    if (!Wait(grace)) {
      kill(pid_, SIGKILL);
      int waitStatus = 0;
      while (waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
      }
      status_ = StatusOf(waitStatus);
    }
  }
  return *status_;
}

std::string ChildProcess::Output() const {
  std::string text;
  if (output_ < 0) return text;
  char buffer[8192];
  for (off_t at = 0;;) {
    // The child writes through the same file offset; pread leaves it unmoved.
    const ssize_t got = pread(output_, buffer, sizeof buffer, at);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

}  // namespace tavorix::test
