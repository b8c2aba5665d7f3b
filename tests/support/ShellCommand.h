// Runs a command line through the shell for a test: its standard output and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tavorix::testing {

struct CommandOutcome {
  int status = -1;  // the exit status; -1 when the command did not exit by itself
  std::string output;
};

inline CommandOutcome RunShellCommand(const std::string& command) {
  CommandOutcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char chunk[4096];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
    outcome.output.append(chunk, n);
  }
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace tavorix::testing
