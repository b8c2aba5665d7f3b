/*
 * Starts a private tmux server, runs a command in its one session and reads back what the terminal
 * shows. Each key press or question is a short tmux client run on the same socket, whose output is
 * then split into rows, cells or numbers. The constructor has to bring up the server and then the
 * session before these calls have anything to talk to. Programs draw at their own pace, so the
 * waiting functions repeat a capture until a condition holds or the time is up. The wrapper for a
 * whole program run adds a shell that leaves its results in files, from which the exit status and
 * terminal modes are read.
 */
#include "tests/support/TmuxPane.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/ArgumentVector.h"

extern char** environ;

namespace tavorix::test {
namespace {

// How long one tmux command may take before it is given up, and the server to come up.
constexpr auto kCommandLimit = std::chrono::seconds(20);
constexpr auto kServerStartLimit = std::chrono::seconds(10);

// Runs the program with the arguments, its standard input empty; its standard output, and its
// exit status through `status`. The output goes through a memory file, not a pipe, because the
// tmux server that a command starts keeps the command's output open.
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                int* status = nullptr) {
  // Set first, so that a failed start, a time-out and a death by signal all leave -1 for the
  // caller.
  if (status != nullptr) *status = -1;
  const int out = memfd_create("tmux-output", MFD_CLOEXEC);
  if (out < 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy on descriptor 1 stays open in the command, while the original closes on exec.
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  const std::vector<char*> args = ArgumentVector(argv);
  const std::vector<char*> env = ArgumentVector(environment);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  int exit = -1;
  if (spawned == 0) {
    const auto limit = std::chrono::steady_clock::now() + kCommandLimit;
    bool ended = false;
    // The child is looked at before the clock, so one that ended just at the limit still counts as
    // ended. waitpid gives 0 while it runs.
    while (!(ended = waitpid(pid, &exit, WNOHANG) == pid) &&
           std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The second waitpid reaps the killed child so that no zombie is left. `ended` stays false,
    // which keeps the status at -1 although `exit` is now filled in.
    if (!ended && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &exit, 0);
    }
    if (status != nullptr && ended && WIFEXITED(exit)) *status = WEXITSTATUS(exit);
  }
  std::string output;
  char buffer[4096];
  // The command wrote through a copy of this descriptor, and copies share one file position, so it
  // stands at the end of the output.
  lseek(out, 0, SEEK_SET);
  for (ssize_t got; (got = read(out, buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out);
  return output;
}

// The environment of tmux itself: the process's own, in a UTF-8 locale, outside any other tmux.
std::vector<std::string> TmuxEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    // The LC_ variables have to go because they would take precedence over the LANG set below. The
    // TMUX prefix covers TMUX_PANE and the like as well.
    if (text.starts_with("TMUX") || text.starts_with("LANG=") || text.starts_with("LC_")) continue;
    environment.emplace_back(text);
  }
  environment.emplace_back("LANG=C.UTF-8");
  return environment;
}

// Makes one word for sh. Within single quotes just the quote itself is special: it closes the
// quoting, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Empty rows in between are kept, but the last newline opens no further row: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The colour of an SGR colour parameter list starting at `at` (38 or 48 and what follows).
std::string SgrColor(const std::vector<int>& p, std::size_t& at) {
  // `at` is left on the last number used, because the caller's loop then steps past it. For
  // 38;2;255;0;0 with `at` 0 the result is "rgb(255,0,0)" and `at` becomes 4; for 48;5;9 it is
  // "index(9)" and 2.
  if (at + 1 < p.size() && p[at + 1] == 2 && at + 4 < p.size()) {
    std::string color = "rgb(" + std::to_string(p[at + 2]) + "," + std::to_string(p[at + 3]) + "," +
                        std::to_string(p[at + 4]) + ")";
    at += 4;
    return color;
  }
  if (at + 1 < p.size() && p[at + 1] == 5 && at + 2 < p.size()) {
    at += 2;
    return "index(" + std::to_string(p[at]) + ")";
  }
  // With numbers lacking or an unknown form, `at` stays put and the caller goes on with the next
  // number as a code of its own.
  return "";
}

// Changes only the colours that the codes name, so the pen keeps the rest from earlier sequences.
// Codes that are not about colour, such as bold, pass without effect.
void ApplySgr(const std::string& parameters, CapturedCell& pen) {
  std::vector<int> p;
  std::istringstream in(parameters);
  for (std::string part; std::getline(in, part, ';');)
    p.push_back(part.empty() ? 0 : std::stoi(part));
  // A bare ESC[m has no parameters and yields no parts; it means a reset, as ESC[0m does.
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      pen.glyph = pen.fill = "";
    } else if (n == 38) {
      pen.glyph = SgrColor(p, i);
    } else if (n == 48) {
      pen.fill = SgrColor(p, i);
    } else if (n == 39) {
      pen.glyph = "";
    } else if (n == 49) {
      pen.fill = "";
    } else if (n >= 30 && n <= 37) {
      pen.glyph = "index(" + std::to_string(n - 30) + ")";
    } else if (n >= 90 && n <= 97) {
      // The bright colours follow the eight plain ones: 91 gives 91 - 90 + 8 = 9, the same
      // "index(9)" as 38;5;9.
      pen.glyph = "index(" + std::to_string(n - 90 + 8) + ")";
    } else if (n >= 40 && n <= 47) {
      pen.fill = "index(" + std::to_string(n - 40) + ")";
    } else if (n >= 100 && n <= 107) {
      pen.fill = "index(" + std::to_string(n - 100 + 8) + ")";
    }
  }
}

// Turns a row into cells so that an index into the result is a screen column. The pen belongs to
// the caller and keeps the colours in force at the end of the row.
std::vector<CapturedCell> ParseRow(const std::string& row, CapturedCell& pen) {
  std::vector<CapturedCell> cells;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      const std::size_t end = row.find('m', i);
      if (end == std::string::npos) break;
      ApplySgr(row.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(row[i]);
    // The first byte of a UTF-8 character tells its length, from one to four bytes.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    CapturedCell cell = pen;
    cell.text = row.substr(i, length);
    i += length;
    const int width = DisplayColumns(cell.text);
    cells.push_back(cell);
    // A wide character fills two columns: its text goes into the first cell, and an empty cell
    // with the same colours holds the place of the second.
    for (int extra = 1; extra < width; ++extra) {
      CapturedCell half = pen;
      cells.push_back(half);
    }
  }
  return cells;
}

}  // namespace

// Asking for the version needs no server. A tmux that cannot be run gives a status other than 0.
bool TmuxPane::Available() {
  int status = -1;
  Run({"tmux", "-V"}, TmuxEnvironment(), &status);
  return status == 0;
}

// Returns early at the first step that fails, with started_ still false. The object is complete
// even then, so the destructor clears away whatever was made.
TmuxPane::TmuxPane(const std::string& command, const std::vector<std::string>& environment) {
  std::string pattern = std::filesystem::temp_directory_path() / "tavorix-tmux-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return;
  directory_ = pattern;
  socket_ = (directory_ / "socket").string();
  // In the foreground, as a child of the test: the server ends when the test does.
  SpawnOptions options;
  options.orphanSignal = SIGTERM;
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"tmux", "-D", "-S", socket_, "-f", "/dev/null"}, TmuxEnvironment(),
      options);
  if (!server_->Started()) return;
  // A server that has died ends the wait at once instead of using up the limit, which is why
  // Running() is asked again afterwards. The socket file alone is not enough: a command has to be
  // answered too.
  const bool listening = WaitUntil(
      [&] {
        if (!server_->Running()) return true;
        if (!std::filesystem::exists(socket_)) return false;
        int status = -1;
        Run({"tmux", "-S", socket_, "show-options", "-g"}, TmuxEnvironment(), &status);
        return status == 0;
      },
      kServerStartLimit);
  if (!listening || !server_->Running()) return;

  // The session's command is a single string that a shell takes apart, hence the quoting. With
  // "A=1" and the command "sleep 30" it reads env 'A=1' sh -c 'sleep 30'.
  std::string line = "env";
  for (const std::string& entry : environment) line += " " + Quote(entry);
  line += " sh -c " + Quote(command);
  // The pane stays when the program ends, so that its last screen and status can be read.
  int status = -1;
  // One client call carries three commands, split by ";" and run in order. remain-on-exit has to
  // be set before the session exists, or a program that ends at once would take its pane with it.
  // set-clipboard lets programs in the pane fill the buffer that Buffer() reads.
  Run({"tmux",
       "-S",
       socket_,
       "set-option",
       "-g",
       "remain-on-exit",
       "on",
       ";",
       "set-option",
       "-s",
       "set-clipboard",
       "on",
       ";",
       "new-session",
       "-d",
       "-x",
       "80",
       "-y",
       "24",
       "-s",
       "test",
       line},
      TmuxEnvironment(), &status);
  started_ = status == 0;
}

// The server is asked to end first and gets three seconds for it. The directory goes last because
// the server's socket is in it.
TmuxPane::~TmuxPane() {
  if (server_ && server_->Running()) {
    Tmux({"kill-server"});
    server_->Wait(std::chrono::seconds(3));
  }
  server_.reset();  // stops it by its id if it is still there
  std::error_code ignored;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

int TmuxPane::PaneProcess() {
  const std::string pid = Tmux({"display-message", "-p", "-t", "test", "#{pane_pid}"});
  return std::atoi(pid.c_str());
}

// The exit status is dropped, so callers see a failed command only by what it printed. Without a
// socket, that is when the constructor made no directory, nothing is run.
std::string TmuxPane::Tmux(const std::vector<std::string>& arguments) {
  if (socket_.empty()) return {};
  std::vector<std::string> argv{"tmux", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv, TmuxEnvironment());
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"send-keys", "-t", "test"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

// With -l tmux looks up no key names: "Enter" types five letters here, while SendKeys() presses
// the key.
void TmuxPane::SendText(const std::string& text) {
  Tmux({"send-keys", "-t", "test", "-l", text});
}

void TmuxPane::Resize(int width, int height) {
  Tmux({"resize-window", "-t", "test", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::vector<std::string> TmuxPane::Screen() {
  return Lines(Tmux({"capture-pane", "-p", "-t", "test"}));
}

std::vector<std::string> TmuxPane::History() {
  // "-S -" starts the capture at the oldest row kept. The empty rows below the last text are then
  // taken off, while those in between stay.
  std::vector<std::string> rows = Lines(Tmux({"capture-pane", "-p", "-S", "-", "-t", "test"}));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::vector<std::vector<CapturedCell>> TmuxPane::Cells() {
  std::vector<std::vector<CapturedCell>> rows;
  // One pen serves the whole screen, since a colour that one row leaves on holds for the next.
  // Rows therefore have to be parsed in order from the top. -N keeps the blanks at the row ends,
  // which may be coloured.
  CapturedCell pen;
  for (const std::string& row : Lines(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "test"}))) {
    rows.push_back(ParseRow(row, pen));
  }
  return rows;
}

platform::Point TmuxPane::Cursor() {
  std::istringstream in(Tmux({"display-message", "-p", "-t", "test", "#{cursor_x} #{cursor_y}"}));
  platform::Point at;
  in >> at.x >> at.y;
  return at;
}

bool TmuxPane::CursorShown() {
  // The answer ends in a newline, which has to be part of the comparison. No answer counts as
  // hidden.
  return Tmux({"display-message", "-p", "-t", "test", "#{cursor_flag}"}) == "1\n";
}

std::string TmuxPane::Buffer() {
  return Tmux({"show-buffer"});
}

bool TmuxPane::WaitForScreen(const std::function<bool(const std::vector<std::string>&)>& done,
                             std::chrono::milliseconds limit) {
  return WaitUntil([&] { return done(Screen()); }, limit);
}

// The text has to stand within one row; one that wraps onto the next is not found.
bool TmuxPane::WaitForText(const std::string& text, std::chrono::milliseconds limit) {
  return WaitForScreen(
      [&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      limit);
}

std::optional<platform::Point> TmuxPane::Find(const std::string& text) {
  const std::vector<std::string> rows = Screen();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::size_t at = rows[y].find(text);
    if (at != std::string::npos) {
      // The match is a byte offset and is turned into columns: in "é ok" the text "ok" is at byte
      // 3, but "é " takes two columns, so x is 2.
      return platform::Point{DisplayColumns(rows[y].substr(0, at)), static_cast<std::int32_t>(y)};
    }
  }
  return std::nullopt;
}

// Reports count from 1, and M is the press and m the release. A left click at cell (0, 0) sends
// ESC[<0;1;1M and then ESC[<0;1;1m.
void TmuxPane::Click(platform::Point cell, bool right) {
  const std::string report = "\x1b[<" + std::string(right ? "2" : "0") + ";" +
                             std::to_string(cell.x + 1) + ";" + std::to_string(cell.y + 1);
  SendText(report + "M" + report + "m");
}

ProgramInPane::ProgramInPane(const std::string& commandLine,
                             const std::vector<std::string>& environment) {
  char pattern[] = "/tmp/tavorix-pane-XXXXXX";
  if (mkdtemp(pattern) != nullptr) directory_ = pattern;
  const std::string d = directory_.string();
  const auto place = [&](std::string text) {
    // Starts over after each replacement until no mark is left. This ends because the directory's
    // name does not contain the mark.
    for (std::size_t at; (at = text.find("%DIR%")) != std::string::npos;) text.replace(at, 5, d);
    return text;
  };
  // The server is killed at the end, which ends the shell's last wait as well.
  const std::string command = "stty -g > " + d + "/before; echo started; " + place(commandLine) +
                              "; echo $? > " + d + "/status; stty -g > " + d +
                              "/after; echo finished; sleep 120";
  std::vector<std::string> placed;
  for (const std::string& entry : environment) placed.push_back(place(entry));
  pane_ = std::make_unique<TmuxPane>(command, placed);
}

// The pane goes first, so that its programs are stopped before the directory they write to is
// removed.
ProgramInPane::~ProgramInPane() {
  pane_.reset();
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

// The shell writes "status" before "after", so once "after" has content the status can be read.
// Existence would not do, as the shell creates the file empty before stty fills it. A program
// ended by a signal shows as 128 plus its number: 143 for SIGTERM.
std::optional<int> ProgramInPane::WaitForExit(std::chrono::milliseconds limit) {
  if (!WaitUntil([&] { return !ReadFile(directory_ / "after").empty(); }, limit)) {
    return std::nullopt;
  }
  return std::stoi(ReadFile(directory_ / "status"));
}

bool ProgramInPane::ModesRestored() const {
  const std::string before = ReadFile(directory_ / "before");
  // Two missing files both read as empty and would pass for equal, hence the first test.
  return !before.empty() && before == ReadFile(directory_ / "after");
}

// The processes that the pane runs: its shell and all that descend from it.
std::vector<int> PaneProcesses(TmuxPane& pane) {
  std::vector<int> found;
  std::vector<int> waiting;
  if (const int shell = pane.PaneProcess(); shell > 0) waiting.push_back(shell);
  // Takes one process at a time and queues its children, so that grandchildren are reached as
  // well. One that has ended meanwhile reads as having no children.
  while (!waiting.empty()) {
    const int pid = waiting.back();
    waiting.pop_back();
    found.push_back(pid);
    std::istringstream children(
        ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (int child; children >> child;) waiting.push_back(child);
  }
  return found;
}

int ProgramInPane::ProgramProcess(const std::string& name) {
  for (const int pid : PaneProcesses(*pane_)) {
    std::string comm = ReadFile("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    // The kernel keeps at most 15 bytes of a command name, so a longer `name` is cut the same way
    // before it is compared.
    if (comm == name.substr(0, 15)) return pid;
  }
  return 0;
}

bool ProgramInPane::Signal(int pid, int signal) {
  // kill would take 0 as the caller's own process group and a negative number as other groups. The
  // list below is read anew at each call, so a process that has since left the pane is refused.
  if (pid <= 0) return false;
  const std::vector<int> ours = PaneProcesses(*pane_);
  if (std::find(ours.begin(), ours.end(), pid) == ours.end()) return false;
  return kill(pid, signal) == 0;
}

std::string ProgramInPane::Dump() {
  std::string text;
  for (const std::string& row : pane_->Screen()) text += row + "\n";
  return text;
}

// A file that cannot be opened reads as empty, which the polling above relies on. Reading to the
// end rather than by size matters for /proc, whose files report a size of 0.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks along rows only, starting a check at each left corner or tee. A screen without any of
// these passes.
bool FramesAreClosed(const std::vector<std::string>& screen) {
  const auto characters = [](const std::string& row) {
    std::vector<std::string> split;
    for (std::size_t i = 0; i < row.size();) {
      const auto lead = static_cast<unsigned char>(row[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      split.push_back(row.substr(i, length));
      i += length;
    }
    return split;
  };
  for (const std::string& row : screen) {
    const std::vector<std::string> c = characters(row);
    for (std::size_t i = 0; i < c.size(); ++i) {
      if (c[i] != "┌" && c[i] != "└" && c[i] != "├") continue;
      const std::string closing = c[i] == "┌" ? "┐" : c[i] == "└" ? "┘" : "┤";
      std::size_t j = i + 1;
      bool titled = false;
      for (;; ++j) {
        if (j >= c.size()) return false;
        if (c[j] == closing) break;
        if (c[j] == "─") continue;
        // A title: after a piece of line, up to the line again.
        if (titled || c[j - 1] != "─" || c[i] != "┌") return false;
        // One title is allowed, in a top edge only, with a piece of line on both sides: "┌─ Menu
        // ─┐" passes, while "┌ Menu ─┐" and "┌─ Menu ┐" do not.
        titled = true;
        while (j < c.size() && c[j] != "─" && c[j] != closing) ++j;
        if (j >= c.size() || c[j] != "─") return false;
      }
      if (j == i + 1) return false;
      // Goes on after the closing piece, so that a second box in the same row is checked too.
      i = j;
    }
  }
  return true;
}

// Asks before it looks at the clock, so `done` is called at least once even with a limit of 0. The
// limit does not cut short a call that is under way.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tavorix::test
