// The tmux pane of the terminal tests itself: it signals only processes of its pane, and its
// server does not outlive the test that started it, however that test ends.
#include "tests/support/TmuxPane.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tavorix::test {
namespace {

class TmuxPaneTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TmuxPaneTest, SignalsOnlyTheProcessesOfItsPane) {
  ProgramInPane run("sleep 30", {});
  ASSERT_TRUE(run.Started());
  int sleeper = 0;
  ASSERT_TRUE(WaitUntil([&] { return (sleeper = run.ProgramProcess("sleep")) > 0; }));
  // Signal 0 only asks whether the process is there: a guard that failed would harm nothing.
  for (const int pid : {0, -1, -static_cast<int>(getpgrp()), static_cast<int>(getpid()),
                        static_cast<int>(getppid()), 1}) {
    EXPECT_FALSE(run.Signal(pid, 0)) << pid;
  }
  EXPECT_TRUE(run.Signal(sleeper, 0));
  EXPECT_TRUE(run.Signal(sleeper, SIGTERM));
  EXPECT_TRUE(run.WaitForExit());
}

// Whether a process of that id is running (a zombie has ended).
bool Alive(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t state = stat.rfind(") ");
  return state != std::string::npos && stat.compare(state + 2, 1, "Z") != 0;
}

TEST_F(TmuxPaneTest, TheServerEndsWithTheTestThatStartedItEvenWhenItDiesWithoutCleaningUp) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A test that dies at once, its pane still open: no destructor runs.
    close(pipeEnds[0]);
    auto* pane = new TmuxPane("sleep 60", {});
    const std::string server =
        pane->Started() ? pane->Tmux({"display-message", "-p", "#{pid} #{socket_path}"}) : "0";
    (void)!write(pipeEnds[1], server.data(), server.size());
    _exit(0);
  }
  close(pipeEnds[1]);
  char buffer[4096] = {};
  (void)!read(pipeEnds[0], buffer, sizeof buffer - 1);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::istringstream reported(buffer);
  int server = 0;
  std::filesystem::path socket;
  reported >> server >> socket;
  ASSERT_GT(server, 0) << "the server did not start";
  const bool ended = WaitUntil([&] { return !Alive(server); }, std::chrono::seconds(5));
  EXPECT_TRUE(ended) << "tmux server " << server << " outlived its test";
  // The dead test's leftovers: its server (only if the check failed) and its directory.
  if (!ended) system(("tmux -S '" + socket.string() + "' kill-server").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(socket.parent_path(), ignored);
}

}  // namespace
}  // namespace tavorix::test
