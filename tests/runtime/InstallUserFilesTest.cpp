// Registering the directory of the error texts and help for the current user: the script that
// the run command calls after a build, the tool behind it, and an install into a prefix.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"
#include "runtime/ErrorText.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

const std::string kBuildDir = TAVORIX4_BUILD_DIR;

struct Outcome {
  int status = -1;
  std::string output;
};

Outcome RunCommand(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char chunk[256];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
    outcome.output.append(chunk, n);
  }
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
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

TEST_F(InstallUserFilesTest, ToolTakesOnlyADirectoryThatHoldsBothFiles) {
  const Outcome missing = RunCommand("'" TAVORIX4_REGISTER "' '" + home_.Path().string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("Q7R2ERR4.DLL is missing"), std::string::npos) << missing.output;
  EXPECT_EQ(Registered(), std::nullopt);

  const Outcome relative =
      RunCommand("cd '" + kBuildDir + "/errtext' && '" TAVORIX4_REGISTER "' ../tests/..");
  EXPECT_EQ(relative.status, 0) << relative.output;
  EXPECT_EQ(Registered(), kBuildDir + "/");
}

TEST_F(InstallUserFilesTest, InstallingIntoAPrefixRegistersItsComponentDirectory) {
  const std::filesystem::path prefix = home_.Path() / "prefix";
  const Outcome install = RunCommand("'" TAVORIX4_CMAKE "' --install '" + kBuildDir +
                                     "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(install.status, 0) << install.output;
  const std::filesystem::path components = prefix / TAVORIX4_COMPONENT_DIR;
  EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "Tavorix4"));
  EXPECT_TRUE(std::filesystem::exists(components / "Q7R2ERR4.DLL"));
  EXPECT_TRUE(std::filesystem::exists(components / "Q7R2REF.HLP"));
  EXPECT_EQ(Registered(), components.string() + "/");
  char text[258];
  EXPECT_TRUE(FetchErrorText(1002, text, sizeof text));
}

}  // namespace
}  // namespace tavorix
