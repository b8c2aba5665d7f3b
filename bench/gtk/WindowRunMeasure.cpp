// Measures the program's long run in a desktop window against the same run headless, and the CPU
// it takes while it waits for a key, on a virtual X display of its own (scripts/measure-window.sh
// runs it on a release build).
//
// Long run: two names of 255 half-width katakana, a pyramid of 509 rows. In the window: from the
// Enter after the second name until the window shows the result line (its rate in colour 11,
// magenta cells, in the grid's last rows), watched by reading those rows of the screen every 5 ms
// (a small read, so that the X server is kept from the program's drawing as little as may be).
// Headless:
// the whole process with both names on standard input, from its start to its end. Idle: the
// process's user and system time over IDLE seconds at the final key wait, as a share of one core.
//
// Usage: window_run_measure PROGRAM [RUNS] [IDLE_SECONDS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;
using tavorix::test::ChildProcess;
using tavorix::test::VirtualDisplay;
using tavorix::test::WindowInfo;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr int kCellHeight = 17;

std::string Katakana(int count) {
  std::string name;
  for (int i = 0; i < count; ++i) name += "ｱ";  // U+FF71, one byte in code page 932
  return name;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// User and system time of the process so far, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stol(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One run in the window: the milliseconds from the last Enter to the result; the idle share is
// measured on the first run only. Negative when the run failed.
double WindowRun(const std::string& program, int idleSeconds, double* idleShare, double* cpuMs) {
  VirtualDisplay display;
  if (!display.Started()) return -1;
  const std::unique_ptr<ChildProcess> child =
      display.Start({program}, {"TAVORIX4_BACKEND=", "LANG=C.UTF-8"});
  const pid_t pid = child->Pid();
  const std::optional<WindowInfo> window =
      display.WaitForWindow([&](const WindowInfo& w) { return w.pid == pid; }, 20s);
  if (!window || !display.Focus(window->id)) return -1;
  // Typed while the program waits in the line editor; the second Enter starts the clock.
  std::this_thread::sleep_for(300ms);
  if (!display.Type(Katakana(255), 2ms) || !display.Key({"Return"}) ||
      !display.Type(Katakana(255), 2ms)) {
    return -1;
  }
  // The program has taken every key typed when it no longer uses the processor.
  for (double before = -1, now = CpuSeconds(pid); now != before; now = CpuSeconds(pid)) {
    before = now;
    std::this_thread::sleep_for(300ms);
  }
  const std::optional<WindowInfo> placed = display.Inspect(window->id);
  Display* x = XOpenDisplay(display.Name().c_str());
  if (!placed || x == nullptr) return -1;
  // The grid's last four rows, where the rate ends up, counted from the bottom of the window
  // (and a margin for the window's own frame).
  const int rows = 4 * kCellHeight + 16;
  const int left = std::max(placed->x, 0), top = placed->y + placed->height - rows;
  const auto shows = [&] {
    XImage* image = XGetImage(x, DefaultRootWindow(x), left, top,
                              static_cast<unsigned>(placed->width - 16), rows, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool found = false;
    for (int yy = 0; yy < image->height && !found; ++yy) {
      for (int xx = 0; xx < image->width && !found; ++xx) {
        found = (XGetPixel(image, xx, yy) & 0xFFFFFF) == kMagenta;
      }
    }
    XDestroyImage(image);
    return found;
  };
  const double cpuBefore = CpuSeconds(pid);
  const auto start = Clock::now();
  if (!display.Key({"Return"})) return -1;
  while (!shows()) {
    if (Clock::now() - start > 120s) return -1;
    std::this_thread::sleep_for(5ms);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (cpuMs != nullptr) *cpuMs = (CpuSeconds(pid) - cpuBefore) * 1000;
  if (idleShare != nullptr) {
    std::this_thread::sleep_for(1s);
    const double cpu = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    *idleShare = (CpuSeconds(pid) - cpu) / idleSeconds;
  }
  XCloseDisplay(x);
  display.Key({"space"});
  child->Wait(10s);
  return ms;
}

// The whole headless process with the names on standard input, in milliseconds.
double HeadlessRun(const std::string& program, const std::string& input) {
  const auto start = Clock::now();
  FILE* pipe =
      popen(("TAVORIX4_BACKEND=headless LANG=C.UTF-8 '" + program + "' >/dev/null").c_str(), "w");
  if (pipe == nullptr) return -1;
  std::fwrite(input.data(), 1, input.size(), pipe);
  if (pclose(pipe) != 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_run_measure PROGRAM [RUNS] [IDLE_SECONDS]\n");
    return 2;
  }
  const std::string program = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const int idle = argc > 3 ? std::atoi(argv[3]) : 5;
  if (!VirtualDisplay::Available()) {
    std::fprintf(stderr, "window_run_measure: Xvfb, xdotool or xclip is missing\n");
    return 1;
  }
  const std::string input = Katakana(255) + "\n" + Katakana(255) + "\nx";
  std::vector<double> window, windowCpu, headless;
  double idleShare = -1;
  for (int i = 0; i < runs; ++i) {
    double cpu = 0;
    const double ms = WindowRun(program, idle, i == 0 ? &idleShare : nullptr, &cpu);
    if (ms < 0) {
      std::fprintf(stderr, "window_run_measure: the window run failed\n");
      return 1;
    }
    window.push_back(ms);
    windowCpu.push_back(cpu);
    headless.push_back(HeadlessRun(program, input));
  }
  const double w = Median(window), h = Median(headless);
  std::printf(
      "long run, %d runs: window %.1f ms (from the last Enter to the result shown), "
      "headless %.1f ms (whole process): %.2f x\n",
      runs, w, h, h > 0 ? w / h : 0);
  std::printf("  the window run's own processor time: median %.1f ms\n", Median(windowCpu));
  std::printf("idle at the final key wait, %d s: %.2f %% of a core\n", idle, idleShare * 100);
  return 0;
}
