/*
 * Compares a lone argument with two fixed options and writes the matching constant text to
 * standard output. The result doubles as the exit status, while an empty optional tells the caller
 * to go on with a normal run. Main asks here before it sets the locale or creates a backend, so
 * the texts go out as the bytes stored below.
 */
#include "app/AboutOptions.h"

#include <cstdio>
#include <string_view>

namespace tavorix {
namespace {

constexpr std::string_view kUsage =
    R"(Usage: Tavorix4
       Tavorix4 --help | --version

Tavorix4 tells the love compatibility of two names. Type a man's name and a woman's
name in hiragana: it turns every kana into a digit and reduces the row pair by pair,
as a pyramid, down to the couple's success rate. It shows a text window of 80 x 24
characters and ends after a key.

Where it shows its window:
  window     a desktop window, when a display is there (DISPLAY or WAYLAND_DISPLAY)
             and this build has one
  terminal   the terminal it is started in (Alt+Space or F10 opens the window's menu,
             with the copy of the screen)
  headless   when standard input is a pipe or a file: each line of it is typed as a
             name (a line feed is Enter, byte 3 is Ctrl+C, the end of the input closes
             the window), and the screen is written to standard output at the end
The environment variable TAVORIX4_BACKEND=window|terminal|headless chooses one.

  printf 'NAME\nNAME\nx' | Tavorix4

Files:
  $XDG_CONFIG_HOME/tavorix4/settings (or ~/.config/tavorix4/settings), then
  tavorix4/settings under each directory of $XDG_CONFIG_DIRS (or /etc/xdg): the
  value Qvesta names the directory of Q7R2ERR4.DLL, which explains error reports,
  and Q7R2REF.HLP, their help (F1 while an error report waits). tavorix4-register
  sets it; tavorix4-register --check tells what is found.

Exit status: 0 when the program ends (also by Ctrl+C or closing the window), 1 after
an error report or when the screen could not be written.

More in the manual: man 6 Tavorix4
)";

// Adjacent literals are joined at compile time, so TAVORIX4_VERSION must expand to a string
// literal.
constexpr std::string_view kVersion = "Tavorix4 " TAVORIX4_VERSION "\n";

int Answer(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Standard output may be buffered, so a full disk can show up only at the flush; without it,
  // lost text would still give status 0.
  if (written && std::fflush(stdout) == 0) return 0;
  std::fputs("Tavorix4: the answer could not be written to standard output\n", stderr);
  return 1;
}

}  // namespace

std::optional<int> AnswerAboutOption(int argc, const char* const* argv) {
  // argc counts the program name too: "--help" alone gives 2, while "--help x" gives 3 and runs
  // the program.
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "--help") return Answer(kUsage);
  if (option == "--version") return Answer(kVersion);
  return std::nullopt;
}

}  // namespace tavorix
