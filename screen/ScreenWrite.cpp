#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/ByteSearch.h"
#include "platform/LeadByteBits.h"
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

// Bit i of the low eight bits of `bits` as byte i, 0 or 1.
std::uint64_t BitsAsBytes(std::uint64_t bits) {
  const std::uint64_t spread = ((bits & 0xFF) * 0x0101010101010101ULL) & 0x8040201008040201ULL;
  return ((spread + 0x7F7F7F7F7F7F7F7FULL) >> 7) & 0x0101010101010101ULL;
}

// Writes the classes of `count` ≤ 16 cells: bit i of `leads` begins a pair, bit i of `trails`
// ends one.
void WriteClasses(std::uint8_t* to, std::uint64_t leads, std::uint64_t trails, std::size_t count) {
  struct Classes {
    std::uint64_t leads, trails;
    std::uint64_t Eight(std::size_t from) const {
      return BitsAsBytes(leads >> from) | BitsAsBytes(trails >> from) << 1;
    }
    std::uint32_t Four(std::size_t from) const { return static_cast<std::uint32_t>(Eight(from)); }
    std::uint8_t One(std::size_t from) const {
      return static_cast<std::uint8_t>((leads >> from & 1) | (trails >> from & 1) << 1);
    }
  };
  StoreCells(to, count, Classes{leads, trails});
}

// The classes of the `count` cells of `row` from `at` on, whose bytes are stored, classed by the
// character rule from the first; 1 when the last of them is a lead byte that begins a pair.
unsigned StoreClasses(TextRow& row, std::size_t at, std::size_t count) {
  std::uint8_t* classes = row.classes.data() + at;
  if (count < 8) {
    // A few bytes, the usual short write, cost less one by one than the set-up of the blocks.
    unsigned afterLead = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const auto byteClass = afterLead != 0                  ? ByteClass::Trail
                             : IsLeadByte(row.bytes[at + i]) ? ByteClass::Lead
                                                             : ByteClass::Single;
      afterLead = byteClass == ByteClass::Lead ? 1 : 0;
      classes[i] = static_cast<std::uint8_t>(byteClass);
    }
    return afterLead;
  }
  // Sixteen cells at a time, from the lead bytes among them. In a stretch of lead bytes the
  // first begins a pair, the next is its trail, and so on: a pair begins at an even distance
  // from the stretch's start. The bytes are read from the row, whose later planes lie behind its
  // bytes, so that a load of sixteen stays within the row.
  static_assert(offsetof(TextRow, bytes) == 0 && sizeof(TextRow) >= kRowCells + 16);
  const auto* cells = reinterpret_cast<const std::uint8_t*>(&row) + at;
  constexpr std::uint64_t kEven = 0x5555555555555555ULL;
  std::uint64_t carry = 0;  // the cell before is a lead byte that begins a pair
  for (std::size_t i = 0; i < count; i += 16) {
    const std::size_t n = std::min<std::size_t>(count - i, 16);
    const std::uint64_t leads = platform::LeadByteBits(cells + i) & ((1ULL << n) - 1) & ~carry;
    const std::uint64_t starts = leads & ~(leads << 1);
    // Adding a stretch's first bit clears the stretch: what it clears are the stretches that
    // start at an even bit.
    const std::uint64_t evenStretches = leads & ~(leads + (starts & kEven));
    const std::uint64_t pairs = (evenStretches & kEven) | (leads & ~evenStretches & ~kEven);
    WriteClasses(classes + i, pairs, pairs << 1 | carry, n);
    carry = pairs >> (n - 1) & 1;
  }
  return static_cast<unsigned>(carry);
}

void CopyCells(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  struct Bytes {
    const std::uint8_t* from;
    std::uint64_t Eight(std::size_t at) const {
      std::uint64_t eight = 0;
      std::memcpy(&eight, from + at, 8);
      return eight;
    }
    std::uint32_t Four(std::size_t at) const {
      std::uint32_t four = 0;
      std::memcpy(&four, from + at, 4);
      return four;
    }
    std::uint8_t One(std::size_t at) const { return from[at]; }
  };
  StoreCells(to, count, Bytes{from});
}

}  // namespace

static_assert(static_cast<int>(ByteClass::Single) == 0 && static_cast<int>(ByteClass::Lead) == 1 &&
              static_cast<int>(ByteClass::Trail) == 2);

bool StoreBytes(TextScreen& screen, std::string_view bytes) {
  const ScreenState& state = screen.state;
  const std::int32_t column = state.cursorColumn;
  const std::size_t count =
      std::min(bytes.size(), static_cast<std::size_t>(std::max(kRowCells - column, 0)));
  if (count == 0) return false;
  TextRow& row = screen.buffer->Row(state.cursorRow);
  const auto at = static_cast<std::size_t>(column);
  const auto* from = reinterpret_cast<const std::uint8_t*>(bytes.data());
  CopyCells(row.bytes.data() + at, from, count);
  FillCells(row.colors.data() + at, static_cast<std::uint8_t>(state.foreground), count);
  FillCells(row.attributes.data() + at, static_cast<std::uint8_t>(state.attribute & kAttributeBits),
            count);
  // The classes without a branch on the bytes: a byte after a lead byte is its trail, any other
  // lead byte begins a pair.
  std::uint8_t* classes = row.classes.data() + at;
  const unsigned afterLead = StoreClasses(row, at, count);
  if (afterLead == 0) return false;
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
  for (std::size_t start = 0;;) {
    const std::size_t end = NextBreak(bytes, start);
    std::string_view run = bytes.substr(start, end - start);
    while (run.size() > static_cast<std::size_t>(width - column)) {
      const auto room = static_cast<std::size_t>(width - column);
      run.remove_prefix(LeadAt(run, room - 1) ? room - 1 : room);
      column = 0;
    }
    column += static_cast<std::int32_t>(run.size());
    if (column >= width) column = 0;
    if (end == bytes.size()) return column;
    column = 0;  // a carriage return or a line feed
    start = end + 1;
  }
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

void ScreenWriteLineBreak(TextScreen& screen) {
  const CellPosition from = BeginUpdate(screen);
  screen.state.pendingLeadByte = {};
  screen.state.cursorColumn = 0;
  NewLine(screen);
  EndUpdate(screen, from);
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
