/*
 * Checks how the character set, colour depth and Linux console flag are derived from LC_ALL,
 * COLORTERM and TERM. Each table row becomes one test: SetUp saves the three variables and
 * overwrites them, the body calls the detection once and compares its fields, and TearDown
 * restores them. The environment is shared by the whole process, so the detection must run between
 * those two steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/TerminalTraits.h"

namespace tavorix::platform::terminal {
namespace {

struct TraitsCase {
  const char* locale;  // LC_ALL
  const char* colorTerm;
  const char* term;
  const char* codeset;
  ColorDepth depth;
  bool linuxConsole;
};

void PrintTo(const TraitsCase& c, std::ostream* out) {
  *out << c.locale << ' ' << c.term;
}

// Sets the environment of one case and puts the process's own back afterwards.
class TerminalTraitsTest : public testing::TestWithParam<TraitsCase> {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The value is copied, since the setenv calls below may invalidate the pointer from getenv;
      // nullopt records a variable that was unset, as distinct from empty.
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("LC_ALL", GetParam().locale, 1);
    // An empty string in a row leaves the variable set but empty, not absent.
    setenv("COLORTERM", GetParam().colorTerm, 1);
    setenv("TERM", GetParam().term, 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

  // A variable that SetUp overwrites must be listed here, or its change leaks into later tests.
  static constexpr const char* kVariables[] = {"LC_ALL", "COLORTERM", "TERM"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(TerminalTraitsTest, ComeFromTheEnvironment) {
  const TerminalTraits traits = DetectTerminalTraits();
  EXPECT_EQ(traits.codeset, GetParam().codeset);
  EXPECT_EQ(traits.depth, GetParam().depth);
  EXPECT_EQ(traits.linuxConsole, GetParam().linuxConsole);
}

// With COLORTERM empty, TERM decides the depth: xterm-256color expects Palette256, plain xterm
// Palette16.
INSTANTIATE_TEST_SUITE_P(
    Environments, TerminalTraitsTest,
    testing::Values(
        TraitsCase{"C.UTF-8", "truecolor", "xterm", "UTF-8", ColorDepth::Direct, false},
        TraitsCase{"C.UTF-8", "24bit", "xterm", "UTF-8", ColorDepth::Direct, false},
        TraitsCase{"C.UTF-8", "", "xterm-256color", "UTF-8", ColorDepth::Palette256, false},
        TraitsCase{"C.UTF-8", "", "linux", "UTF-8", ColorDepth::Palette16, true},
        TraitsCase{"C", "", "screen", "ANSI_X3.4-1968", ColorDepth::Palette16, false},
        // Locales that are not installed: the character set their names ask for.
        TraitsCase{"xx_XX.UTF-8", "", "xterm", "UTF-8", ColorDepth::Palette16, false},
        TraitsCase{"xx_XX.utf8", "", "xterm", "UTF-8", ColorDepth::Palette16, false},
        TraitsCase{"xx_XX.eucJP", "", "kterm", "EUC-JP", ColorDepth::Palette16, false},
        TraitsCase{"xx_XX.SJIS", "", "xterm", "SHIFT_JIS", ColorDepth::Palette16, false}));

}  // namespace
}  // namespace tavorix::platform::terminal
