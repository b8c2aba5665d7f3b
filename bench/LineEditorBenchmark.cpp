// Keys per second through the line editor on the headless display: 100,000 keys of typing and
// editing, lines ended with Enter, every change drawn into the window as it happens.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "input/LineEditor.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProcessReset.h"
#include "tests/support/MainFormWindow.h"

namespace tavorix {
namespace {

using platform::NativeEvent;

constexpr int kKeys = 100000;

// The keys as events, made once; a double-byte character is one key of two character events and
// an editing key one of a key-down and a key-up.
std::vector<NativeEvent> MakeKeys() {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> choice(0, 99);
  std::vector<NativeEvent> events;
  for (int key = 0; key < kKeys; ++key) {
    const int c = choice(random);
    auto press = [&events](std::uint16_t virtualKey) {
      events.push_back(NativeEvent::KeyDown(virtualKey));
      events.push_back(NativeEvent::KeyUp(virtualKey));
    };
    if (c < 40) {
      events.push_back(NativeEvent::Char(static_cast<std::uint8_t>('a' + c % 26)));
    } else if (c < 60) {
      events.push_back(NativeEvent::Char(0x82));
      events.push_back(NativeEvent::Char(static_cast<std::uint8_t>(0xA0 + c % 80)));
    } else if (c < 70) {
      press(platform::kKeyLeft);
    } else if (c < 78) {
      press(platform::kKeyRight);
    } else if (c < 84) {
      events.push_back(NativeEvent::Char(0x08));
    } else if (c < 89) {
      press(platform::kKeyDelete);
    } else if (c < 92) {
      press(platform::kKeyInsert);
    } else if (c < 95) {
      press(platform::kKeyHome);
    } else if (c < 97) {
      events.push_back(NativeEvent::Char(0x05));
    } else {
      events.push_back(NativeEvent::Char('\r'));
    }
  }
  return events;
}

void BM_LineEditorKeys(benchmark::State& state) {
  const std::vector<NativeEvent> events = MakeKeys();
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
  const double keys = static_cast<double>(kKeys) * static_cast<double>(state.iterations());
  state.counters["keys_per_second"] = benchmark::Counter(keys, benchmark::Counter::kIsRate);
  state.counters["drawing_calls_per_key"] = static_cast<double>(drawingCalls) / keys;
}

BENCHMARK(BM_LineEditorKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorix
