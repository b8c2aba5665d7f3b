// The reference for the start to the first prompt in a terminal: a small ncurses program that shows
// the same first screen as the fortune (an empty row, then the man's prompt in bright white on
// black with the cursor behind it) in the terminal's alternate screen, waits for a key and ends.
// Used by scripts/measure-speed.sh only.
#include <curses.h>
#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

constexpr char kManPrompt[] = "男性の名前を入力してください ： ";

// The prompt in the locale's character set.
std::string PromptText() {
  const char* codeset = nl_langinfo(CODESET);
  if (std::strcmp(codeset, "UTF-8") == 0) return kManPrompt;
  iconv_t descriptor = iconv_open(codeset, "UTF-8");
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return kManPrompt;
  char buffer[256];
  char* in = const_cast<char*>(kManPrompt);
  std::size_t inLeft = sizeof kManPrompt - 1;
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(descriptor, &in, &inLeft, &out, &outLeft);
  iconv_close(descriptor);
  return std::string(buffer, out);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  const std::string prompt = PromptText();
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLACK);
    bkgd(COLOR_PAIR(1));
    attron(COLOR_PAIR(1) | A_BOLD);
  }
  mvaddstr(1, 0, prompt.c_str());
  refresh();
  getch();
  endwin();
  return 0;
}
