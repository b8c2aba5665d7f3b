// Programs that a test starts as children of its own: each is stopped by its id when its object
// goes, and killed by the kernel when the thread that started it ends, so that nothing a test
// started outlives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavorix::test {

struct SpawnOptions {
  // Standard input; /dev/null when empty.
  std::filesystem::path input;
  // A descriptor of this process that the child keeps open under the same number.
  int keepOpen = -1;
  // What the child gets when the thread that started it ends, so that nothing outlives a test
  // that crashed.
  int orphanSignal = SIGKILL;
};

// Starts `argv` as a child of this process, standard output and error into a memory file;
// `environment` is its whole environment. It is only ever signalled while it is an unreaped child,
// so its id cannot belong to anybody else.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const SpawnOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit status (as CommandResult::status) once it has ended; nullopt while it runs on.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  bool Running() { return Started() && !Wait(std::chrono::milliseconds(0)); }
  // Asks it to end (SIGTERM), kills it after `grace`; its exit status.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));
  // What it has written so far.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  int output_ = -1;
};

// Looks `name` up on PATH; empty when it is not there.
std::filesystem::path FindProgram(const std::string& name);

// The descriptor moved above standard input, output and error (which may be closed when a test
// runs without them), so that a child's redirections cannot overwrite it.
int AboveStandard(int fd);

}  // namespace tavorix::test
