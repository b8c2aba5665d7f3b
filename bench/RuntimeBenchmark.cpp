// The statement hook's common case, and the whole fortune program from its entry on the headless
// display with two names of 255 characters (a pyramid of 509 rows).
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "app/RunFortune.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProcessReset.h"
#include "runtime/ProgramEntry.h"
#include "runtime/StatementHook.h"

namespace tavorix {
namespace {

// The hook between two pumps: one test and one decrement.
void BM_StatementHookWithoutPump(benchmark::State& state) {
  ResetProcess();
  TheSupervisor().statementCounter = std::numeric_limits<std::uint32_t>::max();
  for (auto _ : state) {
    StatementHook();
    benchmark::ClobberMemory();
  }
  ResetProcess();
}
BENCHMARK(BM_StatementHookWithoutPump);

void BM_FortuneWithTwoNamesOf255Characters(benchmark::State& state) {
  const std::string man(255, 'a');
  const std::string woman(255, 'b');
  for (auto _ : state) {
    ResetProcess();
    auto backend = std::make_unique<platform::HeadlessBackend>();
    backend->Script()->Type(man + "\r").Type(woman + "\r").Type("x");
    platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
    benchmark::DoNotOptimize(ProgramEntry("", platform::ShowState::Normal, RunFortune));
  }
  ResetProcess();
}
BENCHMARK(BM_FortuneWithTwoNamesOf255Characters)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorix
