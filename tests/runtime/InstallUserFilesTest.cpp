// Registering the directory of the error texts and help for the current user: the script that
// the run command calls after a build, the tool behind it, and an install into a prefix.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"
#include "runtime/ErrorText.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

const std::string kBuildDir = TAVORIX4_BUILD_DIR;

using Outcome = testing::CommandOutcome;

// The command with its standard error joined to its standard output.
Outcome RunCommand(const std::string& command) {
  return testing::RunShellCommand(command + " 2>&1");
}

std::optional<std::string> Registered() {
  return platform::ReadUserSetting(kComponentKey, kComponentValue);
}

class InstallUserFilesTest : public ::testing::Test {
 protected:
  testing::TemporaryConfigHome home_;
};

TEST_F(InstallUserFilesTest, BuildRunRegistersTheBuildDirectoryOnce) {
  const Outcome first = RunCommand("'" + kBuildDir + "/install-user-files.sh'");
  EXPECT_EQ(first.status, 0);
  EXPECT_NE(first.output.find(kBuildDir + "/"), std::string::npos) << first.output;
  EXPECT_EQ(Registered(), kBuildDir + "/");
  char text[258];
  EXPECT_TRUE(FetchErrorText(5, text, sizeof text));

  const Outcome again = RunCommand("'" + kBuildDir + "/install-user-files.sh'");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, "");
  EXPECT_EQ(Registered(), kBuildDir + "/");
}

TEST_F(InstallUserFilesTest, AValueTheUserSetIsKept) {
  ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, "/my/own/"));
  const Outcome outcome = RunCommand("'" + kBuildDir + "/install-user-files.sh'");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(Registered(), "/my/own/");
}

// A directory of its own with a copy of the built library and help file.
std::filesystem::path CopyOfTheComponents(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  for (const char* file : {"Q7R2ERR4.DLL", "Q7R2REF.HLP"}) {
    std::filesystem::copy_file(kBuildDir + "/" + file, directory / file);
  }
  return directory;
}

Outcome Register(const std::string& arguments) {
  return RunCommand("'" TAVORIX4_REGISTER "' " + arguments);
}

// Each use of the tool says what it did, and its status tells a script the same.
TEST_F(InstallUserFilesTest, TheToolSaysWhatItDidAndItsStatusMeansIt) {
  const std::string other = CopyOfTheComponents(home_.Path() / "other").string() + "/";
  struct Step {
    std::string arguments;
    int status;
    std::string says;                       // a part of what it prints
    std::optional<std::string> registered;  // the user's value afterwards
  };
  const std::string build = kBuildDir + "/";
  const Step steps[] = {
      {"'" + home_.Path().string() + "'", 1, home_.Path().string() + "/Q7R2ERR4.DLL: missing",
       std::nullopt},
      {"'" + other + "' --quiet", 0, "now takes its error explanations and help from " + other,
       other},
      {"'" + other + "'", 0,
       "already set: Tavorix4 takes its error explanations and help from " + other, other},
      {"--quiet '" + other + "'", 0, "", other},
      {"'" + build + "'", 3,
       "already set to " + other + " in " + home_.StoreFile().string() +
           "; left as it is.\nTo take them from " + build +
           " instead: tavorix4-register --force '" + build + "'",
       other},
      {"--quiet '" + build + "'", 3, "", other},
      {"--force '" + home_.Path().string() + "'", 1, "nothing was recorded", other},
      {"--force '" + build + "'", 0, "replaced " + other + ": Tavorix4 now takes", build},
  };
  for (const Step& step : steps) {
    const Outcome outcome = Register(step.arguments);
    EXPECT_EQ(outcome.status, step.status) << step.arguments << "\n" << outcome.output;
    if (step.says.empty()) {
      EXPECT_EQ(outcome.output, "") << step.arguments;
    } else {
      EXPECT_NE(outcome.output.find(step.says), std::string::npos) << step.arguments << "\n"
                                                                   << outcome.output;
    }
    EXPECT_EQ(Registered(), step.registered) << step.arguments;
  }
  // A relative directory is recorded as the absolute one it names.
  const Outcome relative = RunCommand(
      "cd '" + kBuildDir + "/errtext' && '" TAVORIX4_REGISTER "' --force ../tests/../../'" +
      std::filesystem::path(kBuildDir).filename().string() + "'");
  EXPECT_EQ(relative.status, 0) << relative.output;
  EXPECT_EQ(Registered(), kBuildDir + "/");
}

TEST_F(InstallUserFilesTest, TheToolRefusesACommandLineItDoesNotUnderstand) {
  for (const std::string arguments : {"", "a b", "--bogus a", "--check a", "--check --force"}) {
    const Outcome outcome = Register(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_NE(outcome.output.find("tavorix4-register --help"), std::string::npos) << arguments;
  }
  const Outcome help = Register("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: tavorix4-register")) << help.output;
  EXPECT_NE(help.output.find("Exit status:"), std::string::npos);
  const Outcome version = Register("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "tavorix4-register " TAVORIX4_VERSION "\n");
  EXPECT_EQ(Registered(), std::nullopt);
}

// --check tells what the program would find, where it is looked for, and why anything is missing.
TEST_F(InstallUserFilesTest, TheCheckTellsWhatTheProgramFinds) {
  const Outcome unset = Register("--check");
  EXPECT_EQ(unset.status, 1);
  EXPECT_NE(unset.output.find(home_.StoreFile().string() + " (the user's own): not there"),
            std::string::npos)
      << unset.output;
  EXPECT_NE(unset.output.find(home_.SystemStoreFile().string() + ": not there"), std::string::npos);
  EXPECT_NE(unset.output.find("Value: not set"), std::string::npos);

  // A system-wide value serves the user who has none.
  std::filesystem::create_directories(home_.SystemStoreFile().parent_path());
  std::ofstream(home_.SystemStoreFile())
      << "[Software\\Valdorn\\Q-VESTA\\V4.1\\Env]\nQvesta = " << kBuildDir << "/\n";
  const Outcome system = Register("--check");
  EXPECT_EQ(system.status, 0) << system.output;
  for (const std::string& says :
       {home_.SystemStoreFile().string() + ": Qvesta=" + kBuildDir + "/  <- used",
        "Error-text library: " + kBuildDir + "/Q7R2ERR4.DLL: loads and has $QvGetErrMsg; " +
            "explains error 7: ",
        "Help file: " + kBuildDir + "/Q7R2REF.HLP: reads"}) {
    EXPECT_NE(system.output.find(says), std::string::npos) << says << "\n" << system.output;
  }

  // The user's own value wins; each thing missing there is said with its reason.
  const std::filesystem::path broken = home_.Path() / "broken";
  std::filesystem::create_directories(broken);
  std::filesystem::copy_file(kBuildDir + "/Q7R2ERR4.DLL", broken / "Q7R2ERR4.DLL");
  std::filesystem::resize_file(broken / "Q7R2ERR4.DLL", 1000);
  std::filesystem::create_directory(broken / "Q7R2REF.HLP");
  struct Case {
    std::string value;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {broken.string() + "/",
       {broken.string() + "/Q7R2ERR4.DLL: truncated",
        broken.string() + "/Q7R2REF.HLP: not a regular file"}},
      {"relative/", {"Value: relative/ cannot be used: not an absolute directory"}},
      {kBuildDir, {"cannot be used: does not end with /"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteUserSetting(kComponentKey, kComponentValue, c.value));
    const Outcome outcome = Register("--check");
    EXPECT_EQ(outcome.status, 1) << c.value;
    EXPECT_NE(outcome.output.find("(the user's own): Qvesta=" + c.value + "  <- used"),
              std::string::npos)
        << outcome.output;
    for (const std::string& says : c.says) {
      EXPECT_NE(outcome.output.find(says), std::string::npos) << says << "\n" << outcome.output;
    }
  }
}

// The prefix has a blank and a dollar sign in it, as a folder such as "My Games" may.
TEST_F(InstallUserFilesTest, InstallingIntoAPrefixRegistersItsComponentDirectory) {
  const std::filesystem::path prefix = home_.Path() / "my $games";
  const Outcome install = RunCommand("'" TAVORIX4_CMAKE "' --install '" + kBuildDir +
                                     "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(install.status, 0) << install.output;
  const std::filesystem::path components = prefix / TAVORIX4_COMPONENT_DIR;
  EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "Tavorix4"));
  EXPECT_TRUE(std::filesystem::exists(components / "Q7R2ERR4.DLL"));
  EXPECT_TRUE(std::filesystem::exists(components / "Q7R2REF.HLP"));
  for (const char* page : {"man6/Tavorix4.6.gz", "man6/tavorix4-register.6.gz",
                           "ja/man6/Tavorix4.6.gz", "ja/man6/tavorix4-register.6.gz"}) {
    EXPECT_TRUE(std::filesystem::exists(prefix / "share" / "man" / page)) << page;
  }
  EXPECT_EQ(Registered(), components.string() + "/");
  char text[258];
  EXPECT_TRUE(FetchErrorText(1002, text, sizeof text));
  // The desktop entry's command line quotes the program's path, so a desktop does not cut it at
  // the blank (nor take the dollar sign for its own).
  if (TAVORIX4_INSTALLS_DESKTOP_ENTRY) {
    std::ifstream entry(prefix / "share" / "applications" / "tavorix4.desktop");
    ASSERT_TRUE(entry) << install.output;
    std::string line, exec;
    while (std::getline(entry, line)) {
      if (line.starts_with("Exec=")) exec = line;
    }
    EXPECT_EQ(exec, "Exec=\"" + home_.Path().string() + "/my \\\\$games/bin/Tavorix4\"");
  }
}

}  // namespace
}  // namespace tavorix
