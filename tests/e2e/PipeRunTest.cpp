// The built program run from a pipe: standard input typed as keys, the screen on standard output
// in the locale's character set, the program's own exit status.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TemporaryConfigHome.h"

namespace tavorix {
namespace {

struct Outcome {
  int status = -1;
  std::string output;
  std::string errors;
};

class PipeRunTest : public ::testing::Test {
 protected:
  // Runs the program with `input` on standard input, in a UTF-8 locale (or `locale`), without a
  // display; with `screenFile` its standard output goes there instead of to the outcome.
  Outcome Run(const std::string& input, const std::string& screenFile = "",
              const std::string& locale = "C.UTF-8") {
    const std::filesystem::path in = home_.Path() / "input";
    const std::filesystem::path err = home_.Path() / "errors";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u TAVORIX4_BACKEND LC_ALL=" + locale + " '" +
        std::string(TAVORIX4_EXECUTABLE) + "' <'" + in.string() + "' 2>'" + err.string() + "'" +
        (screenFile.empty() ? "" : " >'" + screenFile + "'");
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char chunk[4096];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
      outcome.output.append(chunk, n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(err, std::ios::binary);
    outcome.errors.assign(std::istreambuf_iterator<char>(errors), {});
    return outcome;
  }

  testing::TemporaryConfigHome home_;
};

constexpr char kTaroHanako[] =
    "\n"
    "男性の名前を入力してください ： たろう\n"
    "\n"
    "女性の名前を入力してください ： はなこ\n"
    "\n"
    "     現在計算中.....\n"
    "\n"
    "名前 ： たろうはなこ\n"
    "        １５３１１５\n"
    "         ６８４２６\n"
    "          ４２６８\n"
    "           ６８４\n"
    "            ４２\n"
    "\n"
    "      お二人の恋愛成功率は　４２％　です。\n"
    "\n"
    "何かキーを押してください。\n";

TEST_F(PipeRunTest, ThePipedNamesGiveTheScreenOfTheRun) {
  for (const std::string input : {"たろう\nはなこ\nx", "たろう\r\nはなこ\r\nx",
                                  "た\u20ACろう\nはなこ\nx"}) {  // € has no key: it only beeps
    const Outcome outcome = Run(input);
    EXPECT_EQ(outcome.status, 0) << input;
    EXPECT_EQ(outcome.output, kTaroHanako) << input;
    EXPECT_EQ(outcome.errors, "") << input;
  }
}

TEST_F(PipeRunTest, TheEndOfInputClosesTheWindowAsTheUserWould) {
  const Outcome outcome = Run("たろう\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output,
            "\n男性の名前を入力してください ： たろう\n\n女性の名前を入力してください ：\n");
}

TEST_F(PipeRunTest, TwoNamesOf255CharactersReduceToTheEnd) {
  const Outcome outcome = Run(std::string(255, 'a') + "\n" + std::string(255, 'b') + "\nx");
  EXPECT_EQ(outcome.status, 0);
  // The rows that scrolled off the top come first, from the first prompt on.
  EXPECT_TRUE(outcome.output.starts_with("\n男性の名前を入力してください ： aaaa"))
      << outcome.output.substr(0, 200);
  EXPECT_TRUE(
      outcome.output.ends_with("\n      お二人の恋愛成功率は　００％　です。\n\n"
                               "何かキーを押してください。\n"));
  auto count = [&](const std::string& character) {
    std::size_t n = 0;
    for (std::size_t at = outcome.output.find(character); at != std::string::npos;
         at = outcome.output.find(character, at + character.size())) {
      ++n;
    }
    return n;
  };
  // Row 0 is 510 fives; rows 1 to 508 hold 509 down to 2 zeros; the rate shows two more.
  EXPECT_EQ(count("５"), 510u);
  EXPECT_EQ(count("０"), 509u * 510u / 2u - 1u + 2u);
}

TEST_F(PipeRunTest, APlainAsciiLocaleIsTakenAsUtf8) {
  for (const std::string locale : {"C", "POSIX"}) {
    const Outcome outcome = Run("たろう\nはなこ\nx", "", locale);
    EXPECT_EQ(outcome.status, 0) << locale;
    EXPECT_EQ(outcome.output, kTaroHanako) << locale;
  }
}

TEST_F(PipeRunTest, AScreenThatCannotBeWrittenFailsTheRun) {
  const Outcome outcome = Run("たろう\nはなこ\nx", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
}

}  // namespace
}  // namespace tavorix
