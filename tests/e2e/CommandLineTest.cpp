// The built program asked about itself: --help and --version answer and end without a window;
// every other command line is the program's own and the program runs as usual.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ShellCommand.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

struct Outcome {
  int status = -1;
  std::string output;
  std::string errors;
};

class CommandLineTest : public ::testing::Test {
 protected:
  // Runs the program with `arguments`, standard input from `input` and the environment changed
  // by `environment`; bounded, so a program that waits for a window or keys fails the test.
  Outcome Run(const std::string& arguments, const std::string& input = "/dev/null",
              const std::string& environment = "", const std::string& output = "") {
    const std::filesystem::path err = home_.Path() / "errors";
    const std::string command = "env LC_ALL=C.UTF-8 " + environment + " timeout 20 '" +
                                std::string(TAVORIX4_EXECUTABLE) + "' " + arguments + " <" + input +
                                " 2>'" + err.string() + "'" + (output.empty() ? "" : " >" + output);
    const testing::CommandOutcome run = testing::RunShellCommand(command);
    Outcome outcome{run.status, run.output, {}};
    std::ifstream errors(err, std::ios::binary);
    outcome.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return outcome;
  }

  testing::TemporaryConfigHome home_;
};

TEST_F(CommandLineTest, HelpAndVersionAnswerWithoutOpeningADisplay) {
  // A display that is not there and the window asked for: the answer must not try either.
  const std::string noDisplay = "DISPLAY=:4711 WAYLAND_DISPLAY=none TAVORIX4_BACKEND=window";
  const Outcome help = Run("--help", "/dev/null", noDisplay);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: Tavorix4\n")) << help.output;
  for (const char* part :
       {"TAVORIX4_BACKEND=window|terminal|headless", "| Tavorix4", "tavorix4/settings",
        "XDG_CONFIG_DIRS", "Exit status:", "man 6 Tavorix4"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.errors, "");

  const Outcome version = Run("--version", "/dev/null", noDisplay);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "Tavorix4 " TAVORIX4_VERSION "\n");
  EXPECT_EQ(version.errors, "");
}

TEST_F(CommandLineTest, AnAnswerThatCannotBeWrittenFailsAndSaysSo) {
  const Outcome outcome = Run("--help", "/dev/null", "", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "Tavorix4: the answer could not be written to standard output\n");
}

TEST_F(CommandLineTest, EveryOtherCommandLineRunsTheProgram) {
  const std::filesystem::path input = home_.Path() / "input";
  std::ofstream(input, std::ios::binary) << "たろう\n";
  for (const std::string arguments :
       {"--help x", "x --help", "-h", "--HELP", "--version=1", "help"}) {
    const Outcome outcome = Run(arguments, "'" + input.string() + "'", "TAVORIX4_BACKEND=headless");
    EXPECT_EQ(outcome.status, 0) << arguments;
    EXPECT_EQ(outcome.output,
              "\n男性の名前を入力してください ： たろう\n\n女性の名前を入力してください ：\n")
        << arguments;
  }
}

// The window procedure is the one name of ours that the program exports, under its published
// name: a library the program loads binds to its own code, not to the program's.
TEST(ProgramExportsTest, OnlyTheWindowProcedureUnderItsPublishedName) {
  const testing::CommandOutcome names = testing::RunShellCommand(
      "nm -D --defined-only '" + std::string(TAVORIX4_EXECUTABLE) + "' 2>&1");
  ASSERT_EQ(names.status, 0) << names.output;
  EXPECT_NE(names.output.find(" T $QvMainWndProc\n"), std::string::npos) << names.output;
  EXPECT_EQ(names.output.find("7tavorix"), std::string::npos) << names.output;
}

}  // namespace
}  // namespace tavorix
