#include <algorithm>

#include "input/Caret.h"
#include "screen/CellStore.h"
#include "screen/ImmediateDrawing.h"
#include "screen/ScreenModel.h"
#include "text/CharacterRule.h"

namespace tavorix {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

bool Lead(char byte) {
  return IsLeadByte(static_cast<std::uint8_t>(byte));
}

// True when the byte at `index`, classified from the first byte, begins a double-byte character.
bool LeadAt(std::string_view bytes, std::size_t index) {
  std::size_t i = 0;
  while (i < index) i += Lead(bytes[i]) ? 2 : 1;
  return i == index && Lead(bytes[index]);
}

}  // namespace

void StoreBytes(TextScreen& screen, std::string_view bytes) {
  const ScreenState& state = screen.state;
  const std::int32_t column = state.cursorColumn;
  const std::size_t count =
      std::min(bytes.size(), static_cast<std::size_t>(std::max(kRowCells - column, 0)));
  const std::int32_t attribute = state.attribute;
  std::size_t i = 0;
  for (; i + 1 < count; ++i) {
    const auto at = column + static_cast<std::int32_t>(i);
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (Lead(bytes[i])) {
      StoreCell(screen, at, byte, ByteClass::Lead, attribute);
      StoreCell(screen, at + 1, static_cast<std::uint8_t>(bytes[i + 1]), ByteClass::Trail,
                attribute);
      ++i;
    } else {
      StoreCell(screen, at, byte, ByteClass::Single, attribute);
    }
  }
  if (i + 1 == count) {
    const auto at = column + static_cast<std::int32_t>(i);
    if (Lead(bytes[i])) {
      StoreCell(screen, at, kBlank, ByteClass::Single, attribute);
    } else {
      StoreCell(screen, at, static_cast<std::uint8_t>(bytes[i]), ByteClass::Single, attribute);
    }
  }
}

ErrorCode WriteRun(TextScreen& screen, std::string_view run) {
  ScreenState& state = screen.state;
  const PendingLeadByte held = state.pendingLeadByte;
  state.pendingLeadByte = {};
  if (run.empty()) return 0;
  if (!screen.buffer) return kScreenFailure;

  if (held.byte != 0 && state.cursorColumn == held.column && state.cursorRow == held.row) {
    if (state.cursorColumn > 0) --state.cursorColumn;
    StoreCell(screen, state.cursorColumn, held.byte, ByteClass::Lead, state.attribute);
    StoreCell(screen, state.cursorColumn + 1, static_cast<std::uint8_t>(run[0]), ByteClass::Trail,
              state.attribute);
    ShowCells(screen, state.cursorRow, state.cursorColumn, 2);
    AdvanceCursor(screen, 2);
    run.remove_prefix(1);
  }

  const std::int32_t width = state.columns;
  while (run.size() > static_cast<std::size_t>(width - state.cursorColumn)) {
    const auto room = static_cast<std::size_t>(width - state.cursorColumn);
    std::size_t taken = room;
    if (LeadAt(run, room - 1)) {
      // The character would be cut by the edge: it starts the next row instead.
      StoreCell(screen, width - 1, kBlank, ByteClass::Single, kAttributeBright);
      taken = room - 1;
    }
    StoreBytes(screen, run.substr(0, taken));
    ShowCells(screen, state.cursorRow, state.cursorColumn, static_cast<std::int32_t>(room));
    NewLine(screen);
    run.remove_prefix(taken);
  }

  const auto count = static_cast<std::int32_t>(run.size());
  if (count == 0) return 0;
  StoreBytes(screen, run);
  ShowCells(screen, state.cursorRow, state.cursorColumn, count);
  if (LeadAt(run, run.size() - 1)) {
    // The lead byte waits in the blank cell behind the run for its trail byte.
    if (count > 1) AdvanceCursor(screen, count - 1);
    AdvanceCursor(screen, 1);
    state.pendingLeadByte = {static_cast<std::uint8_t>(run.back()), state.cursorColumn,
                             state.cursorRow};
  } else {
    AdvanceCursor(screen, count);
  }
  return 0;
}

ErrorCode ScreenWrite(platform::WindowHandle window, std::string_view bytes) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) return kScreenFailure;
  if (bytes.empty()) return 0;
  RefreshCaret(window, false);
  ErrorCode result = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size() && result == 0; ++i) {
    if (bytes[i] != kCarriageReturn && bytes[i] != kLineFeed) continue;
    result = WriteRun(*screen, bytes.substr(start, i - start));
    if (result != 0) break;
    if (bytes[i] == kCarriageReturn) {
      screen->state.cursorColumn = 0;
    } else {
      NewLine(*screen);
    }
    start = i + 1;
  }
  if (result == 0 && start < bytes.size()) result = WriteRun(*screen, bytes.substr(start));
  RefreshCaret(window, true);
  return result;
}

}  // namespace tavorix
