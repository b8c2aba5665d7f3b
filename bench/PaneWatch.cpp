// Watches what a program writes to a terminal (tmux pipe-pane feeds it the pane's output) and notes
// the moment each given text first appears in it, for scripts/measure-speed.sh.
//
// Usage: pane_watch REPORT TEXT...
// Writes "ready" to REPORT once it reads, then "seen N SECONDS BYTES" when TEXT number N (from 1)
// has appeared: SECONDS is the wall clock (CLOCK_REALTIME, as bash's EPOCHREALTIME) when the read
// that completed it returned, BYTES the output up to then. At the end of the output "end BYTES".
// A text is looked for in the visible output: escape and control sequences, control bytes and
// spaces are dropped first, so drawing that moves the cursor over blanks or changes colours
// between characters does not hide it; the texts are given without spaces.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps the visible bytes of a terminal output stream, across reads.
class VisibleText {
 public:
  void Feed(const unsigned char* bytes, std::size_t count, std::string& visible) {
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char b = bytes[i];
      switch (state_) {
        case State::Text:
          if (b == 0x1B) {
            state_ = State::Escape;
          } else if (b > 0x20 && b != 0x7F) {
            visible += static_cast<char>(b);
          }
          break;
        case State::Escape:
          if (b == '[') {
            state_ = State::Control;
          } else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
            state_ = State::String;
          } else if (b >= 0x20 && b <= 0x2F) {
            state_ = State::EscapeArgument;
          } else {
            state_ = State::Text;
          }
          break;
        case State::EscapeArgument:
          if (b < 0x20 || b > 0x2F) state_ = State::Text;
          break;
        case State::Control:
          if (b >= 0x40 && b <= 0x7E) state_ = State::Text;
          break;
        case State::String:
          if (b == 0x07) state_ = State::Text;
          if (b == 0x1B) state_ = State::StringEscape;
          break;
        case State::StringEscape: state_ = b == '\\' ? State::Text : State::String; break;
      }
    }
  }

 private:
  enum class State { Text, Escape, EscapeArgument, Control, String, StringEscape };
  State state_ = State::Text;
};

void Report(int file, const std::string& line) {
  std::string text = line + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

std::string Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%06ld", static_cast<long long>(now.tv_sec),
                now.tv_nsec / 1000);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pane_watch REPORT TEXT...\n");
    return 2;
  }
  const int report = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (report < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<std::string_view> texts(argv + 2, argv + argc);
  std::vector<bool> seen(texts.size(), false);
  std::size_t longest = 0;
  for (std::string_view text : texts) longest = std::max(longest, text.size());

  VisibleText filter;
  std::string visible;
  std::vector<unsigned char> buffer(1 << 16);
  unsigned long long total = 0;
  Report(report, "ready");
  for (;;) {
    const ssize_t count = ::read(0, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    const std::string now = Now();
    total += static_cast<unsigned long long>(count);
    filter.Feed(buffer.data(), static_cast<std::size_t>(count), visible);
    for (std::size_t n = 0; n < texts.size(); ++n) {
      if (seen[n] || visible.find(texts[n]) == std::string::npos) continue;
      seen[n] = true;
      Report(report, "seen " + std::to_string(n + 1) + " " + now + " " + std::to_string(total));
    }
    // Only the tail that a text could still complete is kept.
    if (visible.size() > longest) visible.erase(0, visible.size() - longest);
  }
  Report(report, "end " + std::to_string(total));
  return 0;
}
