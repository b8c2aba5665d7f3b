// Files that a user, a mistake or an attacker can put where the program reads from outside (the
// settings store, the help file, the error-text library), and a way to try a call on them that
// might hang, grow without end or die of a signal without taking the test with it: the call runs
// in a child process that the test waits for only so long.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tavorix::testing {

struct ChildOutcome {
  bool finished = false;  // it ended within the time
  int status = -1;        // its exit status when it exited
  int signal = 0;         // the signal that ended it, if one did

  // Finished by returning `expected` from the call.
  bool Returned(int expected) const { return finished && signal == 0 && status == expected; }
};

inline std::ostream& operator<<(std::ostream& out, const ChildOutcome& outcome) {
  if (!outcome.finished) return out << "still running when its time was up";
  if (outcome.signal != 0) return out << "died of signal " << outcome.signal;
  return out << "returned " << outcome.status;
}

// Runs `call` in a child and waits for it at most `limit`; a child still running then is killed.
// The child leaves by _exit, so nothing of the test's own ending runs twice.
inline ChildOutcome RunInChild(const std::function<int()>& call,
                               std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  ChildOutcome outcome;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return outcome;
  }
  if (child == 0) _exit(call());
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 || std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);  // our own child: its id is positive and came from fork
      waitpid(child, &status, 0);
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.finished = true;
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

// One hostile file of each kind, made at `path`, with the name it is reported by.
struct OutsideFile {
  std::string kind;
  std::function<void(const std::filesystem::path&)> make;
};

// A new empty directory under the system's temporary one; the test removes it.
inline std::filesystem::path MakeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavorix4-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
  return pattern;
}

inline void MakeParent(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
}

// Files that never end: a FIFO with no writer (opening it to read waits for one, for ever) and a
// link to /dev/zero.
inline std::vector<OutsideFile> EndlessFiles() {
  return {
      {"a FIFO",
       [](const std::filesystem::path& path) {
         MakeParent(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
      {"a link to /dev/zero",
       [](const std::filesystem::path& path) {
         MakeParent(path);
         std::filesystem::create_symlink("/dev/zero", path);
       }},
  };
}

// Those, and files too large to be one of ours that start as one would (`start`): one of a
// gigabyte (sparse, so it costs no disk) and one just over `limit` bytes.
inline std::vector<OutsideFile> HostileFiles(std::string start, std::size_t limit) {
  auto sized = [start](std::uintmax_t size) {
    return [start, size](const std::filesystem::path& path) {
      MakeParent(path);
      std::ofstream(path, std::ios::binary) << start;
      std::filesystem::resize_file(path, size);
    };
  };
  std::vector<OutsideFile> files = EndlessFiles();
  files.push_back({"a file of 1 GiB", sized(std::uintmax_t{1} << 30)});
  files.push_back({"a file one byte over the bound", sized(limit + 1)});
  return files;
}

}  // namespace tavorix::testing
