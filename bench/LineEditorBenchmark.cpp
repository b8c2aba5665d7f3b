// Keys per second through the line editor on the headless display: 100,000 keys of typing and
// editing, lines ended with Enter, every change drawn into the window as it happens.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "bench/MixedKeys.h"
#include "input/LineEditor.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProcessReset.h"
#include "tests/support/MainFormWindow.h"

namespace tavorix {
namespace {

void BM_LineEditorKeys(benchmark::State& state) {
  const std::vector<platform::NativeEvent> events = MakeMixedKeys();
  std::int64_t drawingCalls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetProcess();
    auto backend = std::make_unique<platform::HeadlessBackend>(std::make_unique<EventList>(events));
    platform::HeadlessBackend* display = backend.get();
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
    const platform::WindowHandle window = OpenMainForm();
    display->ResetCounts();
    LineBuffer line;
    state.ResumeTiming();
    while (ReadLine(window, line).finished) {
    }
    state.PauseTiming();
    drawingCalls += display->Counts().Total();
    state.ResumeTiming();
  }
  ResetProcess();
  const double keys = static_cast<double>(kMixedKeys) * static_cast<double>(state.iterations());
  state.counters["keys_per_second"] = benchmark::Counter(keys, benchmark::Counter::kIsRate);
  state.counters["drawing_calls_per_key"] = static_cast<double>(drawingCalls) / keys;
}

BENCHMARK(BM_LineEditorKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorix
