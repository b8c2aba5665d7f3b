#include "input/LineEditor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "base/Break.h"
#include "base/OptionTable.h"
#include "base/Supervisor.h"
#include "input/Caret.h"
#include "input/KeyBuffer.h"
#include "input/LineLayout.h"
#include "screen/ScreenModel.h"
#include "screen/TextScreen.h"
#include "text/CharacterRule.h"

namespace tavorix {

using platform::WindowHandle;

namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kFirstCharacter = 0x20;

struct EditState {
  WindowHandle window = 0;
  std::int32_t length = 0;
  std::int32_t editPosition = 0;
  GridCell cursor;  // the cell of the edit position
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  bool insertMode = true;
  LineBuffer* line = nullptr;
  bool savedCaretFlag = false;
  std::optional<std::uint8_t> heldLeadByte;
  std::int32_t limit = 0;
  // Where the line's bytes stand, from the cell of its first byte (right after the prompt).
  LineLayout layout{{}, 1};

  const LineLayout& Layout() const { return layout; }
  std::uint8_t* Bytes() { return line->data(); }
  // The bytes from `first` on changed, or the length did.
  std::span<const std::uint8_t> Line() const {
    return {line->data(), static_cast<std::size_t>(length)};
  }
  void Changed(std::int32_t first) { layout.Changed(Line(), first); }
  // `count` bytes of whole characters went in at `at`, or out from there.
  void Inserted(std::int32_t at, std::int32_t count) { layout.Inserted(Line(), at, count); }
  void Removed(std::int32_t at, std::int32_t count) { layout.Removed(Line(), at, count); }
};

enum class KeyOutcome { Editing, Finished };

// The most the line may hold so that it stays within the rows it starts in (and, inside the
// scrolling rows, scrolls them by at most one row).
std::int32_t Room(const ScreenState& screen, GridCell start) {
  const std::int32_t width = screen.columns;
  const std::int32_t first = screen.scrollRegion.first;
  const std::int32_t count = screen.scrollRegion.count;
  if (start.row < first) return (first - start.row) * width - start.column - 1;
  if (count != 0 && start.row < first + count) return count * width - start.column;
  return (screen.rows - start.row) * width - start.column - 1;
}

// Where the screen's cursor stands, so that it is placed only where it is not already.
class ScreenCursor {
 public:
  // The first change places the cursor even where it already stands, so that a lead byte that the
  // prompt left held back is dropped and not completed by the first typed character.
  explicit ScreenCursor(GridCell at) : at_(at) {}
  // Places the cursor of `screen` (none: the window has lost its screen, nothing is shown).
  void MoveTo(TextScreen* screen, GridCell cell) {
    if (known_ && at_ == cell) return;
    if (screen != nullptr) PlaceCursor(*screen, cell.column, cell.row);
    at_ = cell;
    known_ = true;
  }
  // The caret follows the cursor to its new place, the display hearing of it once.
  void MoveTo(WindowHandle window, GridCell cell) {
    if (known_ && at_ == cell) return;
    TextScreen* screen = FindTextScreen(window);
    const bool held = screen != nullptr && HoldCaret(*screen);
    MoveTo(screen, cell);
    if (held) ShowCaretAgain(*screen, true);
  }
  void MovedTo(GridCell cell) { at_ = cell; }
  // After a write that failed, the cursor may stand anywhere.
  void Forget() { known_ = false; }

 private:
  GridCell at_;
  bool known_ = false;
};

// Writes the line from byte `first` on at the screen's cursor; false when the screen failed.
bool RewriteFrom(EditState& state, TextScreen* screen, std::int32_t first) {
  if (screen == nullptr) return false;
  const std::uint8_t* bytes = state.Bytes() + first;
  const std::int32_t count = state.length - first;
  if (count == 1) return PutScreenByte(*screen, *bytes);
  // The line holds no control byte: every byte of it is a typed character of 0x20 or more.
  return ScreenWriteText(*screen, std::string_view(reinterpret_cast<const char*>(bytes),
                                                   static_cast<std::size_t>(count))) == 0;
}

// Shows the line from byte `firstChanged` on, blanks what the line covered before (`oldExtent`
// cells) and no longer covers, and puts the cursor at the edit position. The window's text screen
// is found once for all of it: these steps only draw and paint the window, which keeps its screen.
void ShowChange(EditState& state, ScreenCursor& cursor, std::int32_t firstChanged,
                std::int32_t oldExtent) {
  TextScreen* screen = FindTextScreen(state.window);
  const bool held = screen != nullptr && HoldCaret(*screen);
  const std::int32_t extent = state.Layout().Extent();
  const bool rewrite = firstChanged < state.length;
  GridCell end;
  if (rewrite) {
    cursor.MoveTo(screen, state.Layout().CellBefore(firstChanged));
    // Writing past the last row scrolls the grid; the line moves up with it.
    end = state.Layout().CellAt(extent);
    if (end.row >= state.rows) {
      const std::int32_t rows = end.row - state.rows + 1;
      state.layout.MoveUp(rows);
      end.row -= rows;
    }
  }
  state.cursor = state.Layout().CellOf(state.editPosition);
  if (rewrite) {
    const std::int32_t count = state.length - firstChanged;
    if (screen != nullptr && count > 1 && oldExtent <= extent && state.cursor != end) {
      // Nothing is left to blank and the cursor goes back to the edit position: the write ends
      // with it placed there, in one update of the screen.
      ScreenWriteTextThenPlaceCursor(
          *screen,
          std::string_view(reinterpret_cast<const char*>(state.Bytes() + firstChanged),
                           static_cast<std::size_t>(count)),
          {state.cursor.column, state.cursor.row});
      cursor.MovedTo(state.cursor);
      ShowCaretAgain(*screen, held);
      return;
    }
    const bool written = RewriteFrom(state, screen, firstChanged);
    cursor.MovedTo(end);
    if (!written) cursor.Forget();
  }
  if (oldExtent > extent) {
    cursor.MoveTo(screen, state.Layout().CellAt(extent));
    if (screen != nullptr) BlankCells(*screen, oldExtent - extent);
  }
  cursor.MoveTo(screen, state.cursor);
  if (screen != nullptr) ShowCaretAgain(*screen, held);
}

void MoveEditPosition(EditState& state, ScreenCursor& cursor, std::int32_t position) {
  state.editPosition = position;
  state.cursor = state.Layout().CellOf(position);
  cursor.MoveTo(state.window, state.cursor);
}

void RemoveBytes(EditState& state, std::int32_t at, std::int32_t count) {
  std::memmove(state.Bytes() + at, state.Bytes() + at + count,
               static_cast<std::size_t>(state.length - at - count));
  state.length -= count;
  state.Removed(at, count);
}

// Inserts the character at the edit position; false when the line has no room for it.
bool InsertCharacter(EditState& state, const std::uint8_t* bytes, std::int32_t size) {
  if (state.length + size > state.limit) return false;
  std::uint8_t* at = state.Bytes() + state.editPosition;
  const auto tail = static_cast<std::size_t>(state.length - state.editPosition);
  constexpr std::size_t kBlock = 16;
  if (tail <= kBlock &&
      static_cast<std::size_t>(state.editPosition + size) + kBlock <= state.line->size()) {
    // The usual short tail moves as one block, read whole before it is written back; the bytes
    // it writes after the line's end are not part of the line.
    std::array<std::uint8_t, kBlock> block;
    std::memcpy(block.data(), at, kBlock);
    std::memcpy(at + size, block.data(), kBlock);
  } else {
    std::memmove(at + size, at, tail);
  }
  at[0] = bytes[0];
  if (size == 2) at[1] = bytes[1];
  state.length += size;
  state.Inserted(state.editPosition, size);
  return true;
}

// Overwrites the character at the edit position, keeping every character of the line whole;
// false when the line has no room for it.
bool OverwriteCharacter(EditState& state, const std::uint8_t* bytes, std::int32_t size) {
  const LineLayout& layout = state.Layout();
  std::uint8_t* at = state.Bytes() + state.editPosition;
  const std::int32_t under = layout.CharSizeAt(state.editPosition);
  if (size == 1) {
    at[0] = bytes[0];
    // A single byte over a single byte leaves every character where it was.
    if (under == 2) {
      at[1] = kSpace;
      state.Changed(state.editPosition);
    }
    return true;
  }
  if (under == 1 && state.editPosition + 1 == state.length) {
    if (state.length + 1 > state.limit) return false;
    ++state.length;
  } else if (under == 1 && layout.CharSizeAt(state.editPosition + 1) == 2) {
    at[2] = kSpace;
  }
  const bool sameCharacters = under == 2;  // a pair over a pair
  at[0] = bytes[0];
  at[1] = bytes[1];
  if (!sameCharacters) state.Changed(state.editPosition);
  return true;
}

void EnterCharacter(EditState& state, ScreenCursor& screen, std::uint8_t byte) {
  std::uint8_t character[2] = {byte, 0};
  std::int32_t size = 1;
  if (state.heldLeadByte) {
    character[0] = *state.heldLeadByte;
    character[1] = byte;
    size = 2;
    state.heldLeadByte.reset();
  } else if (IsLeadByte(byte)) {
    state.heldLeadByte = byte;
    return;
  }
  const std::int32_t oldExtent = state.Layout().Extent();
  const bool inserting = state.insertMode || state.editPosition == state.length;
  const bool done = inserting ? InsertCharacter(state, character, size)
                              : OverwriteCharacter(state, character, size);
  if (!done) {
    platform::ThePlatform().Dialogs().Beep();
    return;
  }
  const std::int32_t changed = state.editPosition;
  state.editPosition += size;
  ShowChange(state, screen, changed, oldExtent);
}

void MoveRight(EditState& state, ScreenCursor& screen) {
  if (state.editPosition >= state.length) return;
  MoveEditPosition(state, screen,
                   state.editPosition + state.Layout().CharSizeAt(state.editPosition));
}

void MoveLeft(EditState& state, ScreenCursor& screen) {
  if (state.editPosition == 0) return;
  MoveEditPosition(state, screen,
                   state.editPosition - state.Layout().CharSizeBefore(state.editPosition));
}

void DeleteCharacter(EditState& state, ScreenCursor& screen) {
  if (state.editPosition >= state.length) return;
  const std::int32_t oldExtent = state.Layout().Extent();
  RemoveBytes(state, state.editPosition, state.Layout().CharSizeAt(state.editPosition));
  ShowChange(state, screen, state.editPosition, oldExtent);
}

void DeleteBackward(EditState& state, ScreenCursor& screen) {
  if (state.editPosition == 0) return;
  const std::int32_t oldExtent = state.Layout().Extent();
  const std::int32_t size = state.Layout().CharSizeBefore(state.editPosition);
  state.editPosition -= size;
  RemoveBytes(state, state.editPosition, size);
  ShowChange(state, screen, state.editPosition, oldExtent);
}

void EraseToEnd(EditState& state, ScreenCursor& screen) {
  const std::int32_t oldExtent = state.Layout().Extent();
  state.length = state.editPosition;
  state.Changed(state.length);
  ShowChange(state, screen, state.length, oldExtent);
}

void ClearLine(EditState& state, ScreenCursor& screen) {
  const std::int32_t oldExtent = state.Layout().Extent();
  state.length = 0;
  state.editPosition = 0;
  state.Changed(0);
  ShowChange(state, screen, 0, oldExtent);
}

// Ends the line on the screen: the cursor behind its last byte, then a line break.
void LeaveLine(EditState& state) {
  const GridCell end = state.Layout().CellOf(state.length);
  TextScreen* screen = FindTextScreen(state.window);
  if (screen == nullptr) return;
  PlaceCursor(*screen, end.column, end.row);
  ScreenWriteLineBreak(*screen);
}

void FinishLine(EditState& state) {
  SetCaretWanted(state.window, state.savedCaretFlag);
  (*state.line)[static_cast<std::size_t>(state.length)] = 0;
  LeaveLine(state);
  ClearKeyBuffer(state.window);
}

KeyOutcome BreakLine(EditState& state) {
  if (!TheSupervisor().breakEvent.enabled) {
    FinishLine(state);
    return KeyOutcome::Finished;
  }
  LeaveLine(state);
  HandleBreak();
  return KeyOutcome::Editing;
}

KeyOutcome ActOnKey(EditState& state, ScreenCursor& screen, std::uint8_t code) {
  switch (code) {
    case kCodeDelete: DeleteCharacter(state, screen); break;
    case kCodeEraseToEnd: EraseToEnd(state, screen); break;
    case kCodeBackspace: DeleteBackward(state, screen); break;
    case kCodeHome: MoveEditPosition(state, screen, 0); break;
    case kCodeClear:
      if (TheOptionTable().Word(OptionTable::kClearLineKey) != 0) ClearLine(state, screen);
      break;
    case kCodeEnter: FinishLine(state); return KeyOutcome::Finished;
    case kCodeInsert: state.insertMode = !state.insertMode; break;
    case kCodeCancel: return BreakLine(state);
    case kCodeRight: MoveRight(state, screen); break;
    case kCodeLeft: MoveLeft(state, screen); break;
    default:
      if (code >= kFirstCharacter) EnterCharacter(state, screen, code);
      break;
  }
  return KeyOutcome::Editing;
}

}  // namespace

ReadLineResult ReadLine(WindowHandle window, LineBuffer& line, std::int32_t limit) {
  std::optional<ScreenState> screen = ReadScreenState(window);
  if (!screen) return {false, 27, 0};
  const GridCell start{screen->cursorColumn, screen->cursorRow};
  // The layout is made in its place: it is the larger part of the state.
  EditState state{.window = window,
                  .length = 0,
                  .editPosition = 0,
                  .cursor = start,
                  .columns = screen->columns,
                  .rows = screen->rows,
                  .insertMode = true,
                  .line = &line,
                  .savedCaretFlag = screen->caretVisible != 0,
                  .heldLeadByte = std::nullopt,
                  .limit = std::min({limit, kLineLimit, Room(*screen, start)}),
                  .layout = LineLayout(start, screen->columns)};
  SetCaretWanted(window, true);
  ScreenCursor cursor(start);
  while (true) {
    const std::optional<std::uint8_t> code = WaitKey(window);
    if (!code) {
      line[0] = 0;
      SetCaretWanted(window, state.savedCaretFlag);
      return {false, 0, 0};
    }
    if (ActOnKey(state, cursor, *code) == KeyOutcome::Finished) return {true, 0, state.length};
  }
}

}  // namespace tavorix
