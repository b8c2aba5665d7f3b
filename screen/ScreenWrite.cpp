#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ByteSearch.h"
#include "screen/CellStore.h"
#include "screen/ScreenModel.h"
#include "screen/ScreenReports.h"
#include "text/CharacterRule.h"

namespace tavorix {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

bool Lead(char byte) {
  return IsLeadByte(static_cast<std::uint8_t>(byte));
}

// The first carriage return or line feed from `from` on; the end when there is none.
std::size_t NextBreak(std::string_view bytes, std::size_t from) {
  return from + platform::FindEitherByte(reinterpret_cast<const std::uint8_t*>(bytes.data()) + from,
                                         bytes.size() - from, kCarriageReturn, kLineFeed);
}

// True when the byte at `index`, classified from the first byte, begins a double-byte character.
bool LeadAt(std::string_view bytes, std::size_t index) {
  std::size_t i = 0;
  while (i < index) i += Lead(bytes[i]) ? 2 : 1;
  return i == index && Lead(bytes[index]);
}

}  // namespace

static_assert(static_cast<int>(ByteClass::Single) == 0 && static_cast<int>(ByteClass::Lead) == 1 &&
              static_cast<int>(ByteClass::Trail) == 2);

bool StoreBytes(TextScreen& screen, std::string_view bytes) {
  const ScreenState& state = screen.state;
  const std::int32_t column = state.cursorColumn;
  const std::size_t count =
      std::min(bytes.size(), static_cast<std::size_t>(std::max(kRowCells - column, 0)));
  TextRow& row = screen.buffer->Row(state.cursorRow);
  const auto at = static_cast<std::size_t>(column);
  const auto color = static_cast<std::uint8_t>(state.foreground);
  const auto attribute = static_cast<std::uint8_t>(state.attribute & kAttributeBits);
  std::uint8_t* cells = row.bytes.data() + at;
  std::uint8_t* colors = row.colors.data() + at;
  std::uint8_t* attributes = row.attributes.data() + at;
  std::uint8_t* classes = row.classes.data() + at;
  // All four planes in one pass (a run is a few bytes: calls to fill each plane would cost more),
  // without a branch on the bytes: a byte after a lead byte is its trail, any other lead byte
  // begins a pair.
  bool afterLead = false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    const bool lead = IsLeadByte(byte) & !afterLead;
    cells[i] = byte;
    colors[i] = color;
    attributes[i] = attribute;
    // Single 0, Lead 1, Trail 2: the class is made of the two flags, without a branch.
    classes[i] = static_cast<std::uint8_t>(static_cast<unsigned>(lead) |
                                           static_cast<unsigned>(afterLead) << 1);
    afterLead = lead;
  }
  if (!afterLead) return false;
  // A lead byte without its trail would show half a character: the cell stays blank.
  row.bytes[at + count - 1] = kBlank;
  classes[count - 1] = static_cast<std::uint8_t>(ByteClass::Single);
  return true;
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
    ReportCells(screen, state.cursorRow, state.cursorColumn, 2);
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
    ReportCells(screen, state.cursorRow, state.cursorColumn, static_cast<std::int32_t>(room));
    NewLine(screen);
    run.remove_prefix(taken);
  }

  const auto count = static_cast<std::int32_t>(run.size());
  if (count == 0) return 0;
  const bool heldBack = StoreBytes(screen, run);
  ReportCells(screen, state.cursorRow, state.cursorColumn, count);
  if (heldBack) {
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

std::int32_t ColumnAfterWriting(std::string_view bytes, std::int32_t column, std::int32_t width) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != kCarriageReturn && bytes[i] != kLineFeed) continue;
    std::string_view run = bytes.substr(start, i - start);
    while (run.size() > static_cast<std::size_t>(width - column)) {
      const auto room = static_cast<std::size_t>(width - column);
      run.remove_prefix(LeadAt(run, room - 1) ? room - 1 : room);
      column = 0;
    }
    column += static_cast<std::int32_t>(run.size());
    if (column >= width) column = 0;
    if (i < bytes.size()) column = 0;
    start = i + 1;
  }
  return column;
}

ErrorCode ScreenWrite(TextScreen& screen, std::string_view bytes) {
  if (bytes.empty()) return 0;
  const CellPosition from = BeginUpdate(screen);
  ErrorCode result = 0;
  std::size_t start = 0;
  for (std::size_t i = NextBreak(bytes, 0); i < bytes.size(); i = NextBreak(bytes, start)) {
    result = WriteRun(screen, bytes.substr(start, i - start));
    if (result != 0) break;
    if (bytes[i] == kCarriageReturn) {
      screen.state.cursorColumn = 0;
    } else {
      NewLine(screen);
    }
    start = i + 1;
  }
  if (result == 0 && start < bytes.size()) result = WriteRun(screen, bytes.substr(start));
  EndUpdate(screen, from);
  return result;
}

ErrorCode ScreenWriteText(TextScreen& screen, std::string_view text) {
  if (text.empty()) return 0;
  const CellPosition from = BeginUpdate(screen);
  const ErrorCode result = WriteRun(screen, text);
  EndUpdate(screen, from);
  return result;
}

ErrorCode ScreenWrite(platform::WindowHandle window, std::string_view bytes) {
  TextScreen* screen = FindTextScreen(window);
  return screen != nullptr ? ScreenWrite(*screen, bytes) : kScreenFailure;
}

}  // namespace tavorix
