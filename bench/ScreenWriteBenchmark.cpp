// Throughput of the screen's writing on the long pyramid: a first row of 510 digits reduced to two,
// each row printed after its indent in full-width digits, wrapping and scrolling the grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Compatibility.h"
#include "base/MainWindow.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProcessReset.h"
#include "screen/PrintStatement.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "tests/support/MainFormWindow.h"
#include "text/SpaceText.h"
#include "text/ToFullWidth.h"

namespace tavorix {
namespace {

constexpr int kFirstRowDigits = 510;

// The headless main form with its text screen, as start-up makes it.
struct ScreenWindow {
  explicit ScreenWindow(bool minimized) {
    ResetProcess();
    platform::InstallPlatform(
        std::make_unique<platform::Platform>(std::make_unique<platform::HeadlessBackend>()));
    window = OpenMainForm(minimized ? platform::ShowState::Minimized : platform::ShowState::Normal);
  }
  ~ScreenWindow() { ResetProcess(); }
  platform::WindowHandle window = 0;
};

// The pyramid's rows as the print statement lays them out: indent, full-width digits, line end.
struct PyramidRow {
  std::string indent;
  std::string digits;
};

const std::vector<PyramidRow>& Pyramid() {
  static const std::vector<PyramidRow> rows = [] {
    std::string first;
    for (int i = 0; i < kFirstRowDigits; ++i)
      first.push_back(static_cast<char>('0' + (i * 7 + 3) % 10));
    std::vector<PyramidRow> made;
    TextString row(first);
    TextString next;
    const Statements quiet{[](std::uint16_t) {}, [] {}};
    for (std::int16_t k = 0; row.Length() >= 2;) {
      made.push_back({std::string(8, ' ') + std::string(SpaceText(k).View()),
                      std::string(ToFullWidth(row).View())});
      if (row.Length() == 2) break;
      ReduceDigitRow(row, next, k, quiet);
    }
    return made;
  }();
  return rows;
}

std::int64_t PyramidBytes() {
  std::int64_t bytes = 0;
  for (const PyramidRow& row : Pyramid())
    bytes += static_cast<std::int64_t>(row.indent.size() + row.digits.size() + 2);
  return bytes;
}

// Each row as the print statement hands it over: the indent, then the digits with their line end.
void WritePyramid(benchmark::State& state, bool minimized) {
  const std::vector<PyramidRow>& rows = Pyramid();
  std::vector<std::string> digitsWithLineEnd;
  for (const PyramidRow& row : rows) digitsWithLineEnd.push_back(row.digits + "\r\n");
  ScreenWindow screen(minimized);
  for (auto _ : state) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      ScreenWrite(screen.window, rows[k].indent);
      ScreenWrite(screen.window, digitsWithLineEnd[k]);
    }
  }
  state.SetBytesProcessed(state.iterations() * PyramidBytes());
  state.counters["rows"] = static_cast<double>(rows.size());
}

void BM_ScreenWritePyramid(benchmark::State& state) {
  WritePyramid(state, false);
}
void BM_ScreenWritePyramidModelOnly(benchmark::State& state) {
  WritePyramid(state, true);
}

// The same rows through the print statement, formatting included.
void BM_PrintPyramid(benchmark::State& state) {
  const std::vector<PyramidRow>& rows = Pyramid();
  ScreenWindow screen(false);
  for (auto _ : state) {
    for (const PyramidRow& row : rows) {
      BeginPrint(0);
      PrintItem(TextString(row.indent), kSeparatorNone);
      PrintItem(TextString(row.digits), kSeparatorLineEnd);
      EndPrint();
    }
  }
  state.SetBytesProcessed(state.iterations() * PyramidBytes());
}

BENCHMARK(BM_ScreenWritePyramid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenWritePyramidModelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPyramid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorix
