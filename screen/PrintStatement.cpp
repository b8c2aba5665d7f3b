/*
 * Formats one print item and hands it to the screen. BeginPrint stores the window that later
 * PrintItem calls read, so it has to come first. PrintItem copies the text into a work buffer,
 * takes column and width from the screen state, and lets FormatPrintItem expand tabs, break the
 * line and add the separator before it writes the result. A failing step returns a code, which
 * PrintItem raises after emptying the buffer.
 */
#include "screen/PrintStatement.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "base/MainWindow.h"
#include "screen/ScreenModel.h"

namespace tavorix {

namespace {

constexpr ErrorCode kNoMemory = 89;
constexpr char kTab = 9;
constexpr std::size_t kWorkBufferReserve = 4096;
constexpr std::size_t kSeparatorReserve = 16;

std::size_t ExpansionLimit(std::size_t itemLength) {
  return std::max<std::size_t>(kTabExpansionLimit, 2 * itemLength);
}

// The item with each tab replaced by blanks up to the next multiple of 8, counting columns from
// `startColumn`; cut at the first tab that would pass the expansion limit.
std::string ExpandTabs(std::string_view item, std::int32_t startColumn) {
  const std::size_t limit = ExpansionLimit(item.size());
  std::string expanded;
  expanded.reserve(item.size());
  for (const char byte : item) {
    if (byte != kTab) {
      expanded.push_back(byte);
      continue;
    }
    // Blanks already added count too, so an earlier tab shifts the later ones. With start column
    // 3, a tab after two letters stands at column 5 and becomes 8 - 5 = 3 blanks; a tab on a
    // multiple of 8 becomes 8.
    const auto column = static_cast<std::size_t>(startColumn) + expanded.size();
    const std::size_t blanks = kTabStop - column % kTabStop;
    if (expanded.size() + blanks > limit) break;
    expanded.append(blanks, ' ');
  }
  return expanded;
}

}  // namespace

PrintTarget& ThePrintTarget() {
  static PrintTarget target;
  return target;
}

void BeginPrint(std::int16_t device) {
  const platform::WindowHandle window = LiveMainWindow();
  // On this error the window chosen by an earlier BeginPrint stays the target.
  if (device != 0 || window == 0) {
    RaiseError(kNoMainWindow);
    return;
  }
  ThePrintTarget().window = window;
}

void EndPrint() {}

ErrorCode FormatPrintItem(std::string& buffer, FormattingRecord& record, SeparatorCode separator,
                          platform::WindowHandle screen) {
  const std::int64_t width = record.width;
  std::int64_t column = record.column;
  const ScreenState* state = FindScreenState(screen);
  const bool expandTabs =
      state != nullptr && state->scaleMode == 0 && buffer.find(kTab) != std::string::npos;
  // The unexpanded item is kept because the width of its tabs depends on the start column, and a
  // line break below means expanding it again from column 0.
  const std::string item = expandTabs ? buffer : std::string();
  if (expandTabs) buffer = ExpandTabs(item, static_cast<std::int32_t>(column));
  // Width 0 turns the check off. An item that ends exactly at the edge fits: column 70 plus 10
  // bytes on a width of 80.
  const bool fits = width == 0 || column + static_cast<std::int64_t>(buffer.size()) <= width;
  // An item too long for the line that already starts at column 0 gets no break, as a fresh line
  // would give it no more room; it wraps while it is written.
  if (!fits && column != 0) {
    // The item starts the next line, so its tabs count from column 0.
    if (expandTabs) buffer = ExpandTabs(item, 0);
    if (const ErrorCode failure = ScreenWrite(screen, "\r\n")) return failure;
    column = 0;
  }
  // An item that does not fit starts at column 0 here and may cover several rows, so its end
  // column has to be worked out with the wrapping.
  column = fits ? column + static_cast<std::int64_t>(buffer.size())
                : ColumnAfterWriting(buffer, 0, static_cast<std::int32_t>(width));

  switch (separator) {
    case kSeparatorLineEnd:
      buffer += "\r\n";
      column = 0;
      break;
    case kSeparatorZone: {
      // The gap is 1 to 14, never 0: column 5 gives 9, and column 14, already at a zone start,
      // gives 14.
      const std::int64_t gap = kZoneWidth - column % kZoneWidth;
      // The next zone is used only if it fits whole within the width. On a width of 80, column 50
      // is padded to 56, which leaves 24; from column 60 the next zone starts at 70 and leaves 10,
      // less than 14, so the line ends instead.
      if (width != 0 && (column + gap > width || width - (column + gap) < kZoneWidth)) {
        buffer += "\r\n";
        column = 0;
      } else {
        buffer.append(static_cast<std::size_t>(gap), ' ');
        column += gap;
      }
      break;
    }
    default: break;
  }
  record.length = static_cast<std::int32_t>(buffer.size());
  record.column = static_cast<std::uint16_t>(column);
  buffer.push_back('\0');
  return 0;
}

void PrintItem(TextString text, SeparatorCode separator) {
  std::string work;
  try {
    const auto length = static_cast<std::size_t>(text.Length());
    // Reserved inside the try block, so that failing to get this memory becomes an error before
    // anything is written. A length of 100 asks for 4196 + 1 bytes, and 5000 asks for 10016 + 1,
    // where twice the length is the larger need.
    work.reserve(std::max(length + kWorkBufferReserve, ExpansionLimit(length) + kSeparatorReserve) +
                 1);
    work.assign(text.View());
  } catch (const std::bad_alloc&) {
    text = TextString();
    RaiseError(kNoMemory);
    return;
  }
  text = TextString();  // the item's own text is released once copied
  const platform::WindowHandle target = ThePrintTarget().window;
  const ScreenState* state = FindScreenState(target);
  if (state == nullptr) {
    work = {};
    RaiseError(kScreenFailure);
    return;
  }
  FormattingRecord record{static_cast<std::int32_t>(work.size()),
                          static_cast<std::uint16_t>(state->cursorColumn),
                          static_cast<std::uint16_t>(state->printWidth)};
  ErrorCode failure = FormatPrintItem(work, record, separator, target);
  if (failure == 0) {
    failure =
        ScreenWrite(target, std::string_view(work.data(), static_cast<std::size_t>(record.length)));
  }
  work = {};
  if (failure != 0) RaiseError(failure);
}

}  // namespace tavorix
