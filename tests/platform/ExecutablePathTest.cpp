/*
 * Checks that a program learns its own full path, first in the test program itself and then in a
 * small helper copied deep into a scratch directory and run from there through a pipe.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "tests/support/TemporaryConfigHome.h"

namespace tavorix::platform {
namespace {

// Returns all the program prints, or nothing if the pipe cannot be opened. The quotes keep a path
// with spaces one shell word.
std::string RunProgram(const std::filesystem::path& program) {
  std::string output;
  FILE* pipe = popen(("'" + program.string() + "'").c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[256];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  pclose(pipe);
  return output;
}

TEST(ExecutablePathTest, IsTheRunningProgramsWholePathHoweverLong) {
  EXPECT_EQ(std::filesystem::path(ExecutablePath()).filename(), "platform_tests");

  testing::TemporaryConfigHome scratch;
  std::filesystem::path deep = scratch.Path();
  while (deep.string().size() < 600) deep /= "a-directory-whose-name-is-long-enough";
  std::filesystem::create_directories(deep);
  const std::filesystem::path copy = deep / "print-path.b.exe";
  std::filesystem::copy_file(TAVORIX4_PRINT_EXECUTABLE_PATH, copy);
  // Compared untrimmed, so the helper must print the path without a line end.
  EXPECT_EQ(RunProgram(copy), copy.string());
}

}  // namespace
}  // namespace tavorix::platform
