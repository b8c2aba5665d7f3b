// The built program run from a pipe: standard input typed as keys, the screen on standard output
// in the locale's character set, the program's own exit status.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/MadeLocales.h"
#include "tests/support/ShellCommand.h"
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
    const testing::CommandOutcome run = testing::RunShellCommand(command);
    Outcome outcome{run.status, run.output, {}};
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

// 〜 ‖ − ¢ £ ¬ are code page 932's ～ ∥ － ￠ ￡ ￢ under their JIS names: typed in a JIS locale,
// the screen shows them as typed, not as "?" or as other characters of the set.
TEST_F(PipeRunTest, AJisLocaleShowsTheCharactersThatCodePage932NamesOtherwise) {
  struct JisCase {
    const char* charmap;
    std::string typed;  // 〜‖−¢£¬ in that set
  };
  for (const JisCase& c :
       {JisCase{"EUC-JP", "\xa1\xc1\xa1\xc2\xa1\xdd\xa1\xf1\xa1\xf2\xa2\xcc"},
        JisCase{"SHIFT_JIS", "\x81\x60\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca"}}) {
    const std::string locale = "ja_JP." + std::string(c.charmap);
    const Outcome outcome =
        Run(c.typed + "\nx\nx", "",
            locale + " LOCPATH='" + testing::JapaneseLocales(c.charmap).string() + "'");
    EXPECT_EQ(outcome.status, 0) << locale;
    // Their first line ends with the name: the prompt's colon, a space and the name as typed.
    const std::size_t row = outcome.output.find('\n', 1);
    ASSERT_NE(row, std::string::npos) << locale;
    EXPECT_EQ(outcome.output.substr(row - c.typed.size(), c.typed.size()), c.typed) << locale;
    EXPECT_EQ(outcome.output.find('?'), std::string::npos) << locale;
  }
}

// Started with standard input closed (and no terminal to type into), the run types nothing: the
// end of input at the first prompt. No descriptor the program opens for itself is read as input.
TEST_F(PipeRunTest, AClosedStandardInputIsTheEndOfInput) {
  const std::filesystem::path err = home_.Path() / "errors";
  const testing::CommandOutcome run = testing::RunShellCommand(
      "timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY TAVORIX4_BACKEND=headless LC_ALL=C.UTF-8 '" +
      std::string(TAVORIX4_EXECUTABLE) + "' <&- 2>'" + err.string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "\n男性の名前を入力してください ：\n");
}

std::string LongNames() {
  return std::string(255, 'a') + "\n" + std::string(255, 'b') + "\n";
}

TEST_F(PipeRunTest, AScreenThatCannotBeWrittenFailsTheRunAndSaysWhy) {
  const Outcome outcome = Run("たろう\nはなこ\nx", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "Tavorix4: the screen cannot be written to standard output: No space left on device\n");
}

// The reader goes away at once; the long run writes more than a pipe holds. With SIGPIPE ignored
// the run says so and fails; at its default the process dies of it, as every filter does.
TEST_F(PipeRunTest, AReaderThatWentAwayEndsTheRun) {
  const std::filesystem::path in = home_.Path() / "input";
  const std::filesystem::path err = home_.Path() / "errors";
  std::ofstream(in, std::ios::binary) << LongNames() << "x";
  for (const bool ignored : {true, false}) {
    const std::string command = std::string("bash -c \"") + (ignored ? "trap '' PIPE; " : "") +
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u TAVORIX4_BACKEND "
                                "LC_ALL=C.UTF-8 '" TAVORIX4_EXECUTABLE "' <'" +
                                in.string() + "' 2>'" + err.string() +
                                "' | true; exit \\${PIPESTATUS[0]}\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream errors(err, std::ios::binary);
    const std::string said(std::istreambuf_iterator<char>(errors), {});
    if (ignored) {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(said, "Tavorix4: the screen cannot be written to standard output: Broken pipe\n");
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 128 + SIGPIPE);
      EXPECT_EQ(said, "");
    }
  }
}

// Forty lines that are asked for again, then the run waits for the next with standard input still
// open: the rows that scrolled off are out while it waits. SIGTERM and SIGHUP then write the rest
// of the screen and end the process by their signal; SIGINT is the break, as Ctrl+C: its report
// and pause, which the ended input answers.
TEST_F(PipeRunTest, SignalsEndTheRunWithTheScreenWritten) {
  constexpr char kAgain[] = "もう一度入力してください";
  constexpr char kPrompt[] = "\n男性の名前を入力してください ：\n";
  constexpr char kBreakReport[] = "中断しました Tavorix4.tvx[5行]\n任意のキーを押してください\n";
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++n;
    }
    return n;
  };
  int n = 0;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    const std::filesystem::path fifo = home_.Path() / ("keys" + std::to_string(++n));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int keys = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // held open: no end of input
    ASSERT_GE(keys, 0);
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "a,b\n";
    ASSERT_EQ(write(keys, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    test::ChildProcess child({TAVORIX4_EXECUTABLE},
                             {"LC_ALL=C.UTF-8", "XDG_CONFIG_HOME=" + home_.Path().string()},
                             {.input = fifo});
    ASSERT_TRUE(child.Started());
    // The last screen holds the last twelve requests; the ones before it scrolled off.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (count(child.Output(), kAgain) < 28 && std::chrono::steady_clock::now() < until) {
      usleep(20000);
    }
    ASSERT_EQ(count(child.Output(), kAgain), 28u) << signal;
    ASSERT_EQ(kill(child.Pid(), signal), 0);
    const std::optional<int> status = child.Wait(std::chrono::seconds(30));
    close(keys);
    ASSERT_TRUE(status) << signal;
    const std::string output = child.Output();
    EXPECT_EQ(count(output, kAgain), 40u) << signal;
    if (signal == SIGINT) {
      EXPECT_EQ(*status, 0);
      EXPECT_TRUE(output.ends_with(kPrompt + std::string(kBreakReport)))
          << output.substr(output.size() - std::min<std::size_t>(output.size(), 300));
    } else {
      EXPECT_EQ(*status, 128 + signal);
      EXPECT_TRUE(output.ends_with(kPrompt)) << signal;
    }
  }
}

// The reader has not caught up: the long run waits in a write to standard output, the pipe full,
// when the signal comes. The write goes on once the reader reads; then the signal acts as it does
// at any other moment, and no row is lost to an interrupted write.
TEST_F(PipeRunTest, ASignalWhileTheScreenWaitsForItsReaderLosesNoRow) {
  int n = 0;
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::filesystem::path fifo = home_.Path() / ("names" + std::to_string(++n));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int keys = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // held open: no end of input
    ASSERT_GE(keys, 0);
    const std::string names = LongNames();
    ASSERT_EQ(write(keys, names.data(), names.size()), static_cast<ssize_t>(names.size()));
    int screen[2];
    ASSERT_EQ(pipe2(screen, O_CLOEXEC), 0);
    const int screenWrite = test::AboveStandard(screen[1]);
    test::ChildProcess child(
        {"/bin/sh", "-c", "exec '" TAVORIX4_EXECUTABLE "' >&" + std::to_string(screenWrite)},
        {"LC_ALL=C.UTF-8", "XDG_CONFIG_HOME=" + home_.Path().string()},
        {.input = fifo, .keepOpen = screenWrite});
    close(screenWrite);
    ASSERT_TRUE(child.Started());
    const int capacity = fcntl(screen[0], F_GETPIPE_SZ);
    int queued = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (queued < capacity && std::chrono::steady_clock::now() < until) {
      usleep(20000);
      ioctl(screen[0], FIONREAD, &queued);
    }
    ASSERT_EQ(queued, capacity) << signal;
    usleep(200000);  // it is in the write that finds the pipe full
    ASSERT_EQ(kill(child.Pid(), signal), 0);
    std::string output;
    char chunk[65536];
    for (pollfd ready{screen[0], POLLIN, 0}; poll(&ready, 1, 60000) > 0;) {
      const ssize_t got = read(screen[0], chunk, sizeof chunk);
      if (got <= 0) break;
      output.append(chunk, static_cast<std::size_t>(got));
    }
    close(screen[0]);
    const std::optional<int> status = child.Wait(std::chrono::seconds(30));
    close(keys);
    ASSERT_TRUE(status) << signal;
    EXPECT_EQ(child.Output(), "") << signal;  // nothing said on standard error
    if (signal == SIGINT) {
      EXPECT_EQ(*status, 0);
      EXPECT_NE(output.find("\n中断しました Tavorix4.tvx["), std::string::npos);
      EXPECT_TRUE(output.ends_with("\n任意のキーを押してください\n"))
          << output.substr(output.size() - std::min<std::size_t>(output.size(), 300));
    } else {
      EXPECT_EQ(*status, 128 + signal);
      EXPECT_TRUE(output.ends_with("\n")) << output.substr(output.size() - 100);
    }
  }
}

}  // namespace
}  // namespace tavorix

namespace tavorix {
namespace {

// A run that is asked again and again keeps no more memory for the rows it wrote: sixty thousand
// requests need about what two thousand do (the rows went to standard output as they scrolled).
TEST(PipeRunMemoryTest, MemoryStaysFlatHoweverLongTheRun) {
  testing::TemporaryConfigHome home;
  const auto peakKilobytes = [&](int lines) {
    const std::filesystem::path in = home.Path() / ("lines" + std::to_string(lines));
    {
      std::ofstream file(in, std::ios::binary);
      for (int i = 0; i < lines; ++i) file << "a,b\n";
    }
    test::ChildProcess child({TAVORIX4_EXECUTABLE},
                             {"LC_ALL=C.UTF-8", "XDG_CONFIG_HOME=" + home.Path().string(),
                              "ASAN_OPTIONS=quarantine_size_mb=0"},
                             {.input = in});
    EXPECT_EQ(child.Wait(std::chrono::seconds(120)), std::optional<int>(0)) << lines;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
  };
  const long few = peakKilobytes(2000);
  const long many = peakKilobytes(60000);
  EXPECT_LT(many - few, 8 * 1024) << few << " KB, then " << many << " KB";
}

}  // namespace
}  // namespace tavorix
