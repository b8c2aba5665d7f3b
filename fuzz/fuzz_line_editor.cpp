// Any sequence of keys through the line editor on the headless display: every finished line is
// at most 255 bytes of whole characters, ends with a zero byte, and stands on the grid byte for
// byte behind its start cell, with the filler cells blank.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Fault.h"
#include "base/Supervisor.h"
#include "input/LineEditor.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "runtime/ProcessReset.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "tests/support/MainFormWindow.h"
#include "text/CharacterRule.h"

namespace {

using namespace tavorix;
using platform::NativeEvent;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The line's bytes stand on the grid from its start column on, row after row; a double-byte
// character that would start in the last column leaves that cell blank. The line ended on the row
// above the cursor that the finishing line break left.
void CheckShownLine(platform::WindowHandle window, std::int32_t startColumn, const LineBuffer& line,
                    std::int32_t length) {
  const ScreenState& state = *FindScreenState(window);
  std::int32_t cell = startColumn;
  std::int32_t fillers[4] = {-1, -1, -1, -1};
  std::int32_t fillerCount = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    const bool lead = IsLeadByte(line[static_cast<std::size_t>(i)]) && i + 1 < length;
    if (lead && cell % state.columns == state.columns - 1) fillers[fillerCount++] = cell++;
    cell += lead ? 2 : 1;
    if (lead) ++i;
  }
  const std::int32_t startRow = state.cursorRow - 1 - cell / state.columns;
  if (startRow < 0) return;  // the line's first rows scrolled off with the finishing line break
  cell = startColumn;
  std::int32_t filler = 0;
  for (std::int32_t i = 0; i < length; ++i, ++cell) {
    if (filler < fillerCount && cell == fillers[filler]) {
      Require(CellAt(window, cell % state.columns, startRow + cell / state.columns).byte == 0x20);
      ++filler;
      ++cell;
    }
    const ScreenCell shown = CellAt(window, cell % state.columns, startRow + cell / state.columns);
    Require(shown.byte == line[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  ResetProcess();
  TheSupervisor().breakEvent = {true, false};
  const std::int32_t startColumn = data[0] % 80;
  const std::int32_t startRow = data[1] % 24;
  std::vector<NativeEvent> keys;
  for (std::size_t i = 2; i < size; ++i) keys.push_back(NativeEvent::Char(data[i]));
  platform::InstallPlatform(std::make_unique<platform::Platform>(
      std::make_unique<platform::HeadlessBackend>(std::make_unique<EventList>(std::move(keys)))));
  const platform::WindowHandle window = OpenMainForm();
  if (window == 0) std::abort();
  PlaceCursor(window, startColumn, startRow);
  try {
    LineBuffer line;
    while (true) {
      const std::int32_t column = FindScreenState(window)->cursorColumn;
      const ReadLineResult result = ReadLine(window, line);
      if (!result.finished) break;
      Require(result.length >= 0 && result.length <= kLineLimit);
      Require(line[static_cast<std::size_t>(result.length)] == 0);
      std::int32_t i = 0;
      while (i < result.length) i += IsLeadByte(line[static_cast<std::size_t>(i)]) ? 2 : 1;
      Require(i == result.length);
      CheckShownLine(window, column, line, result.length);
    }
  } catch (const ProgramEnd&) {
  }
  ResetProcess();
  return 0;
}
