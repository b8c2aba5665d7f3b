// The print statement: BeginPrint selects the screen, each PrintItem formats one text item with
// its separator and writes it in one piece, EndPrint closes the statement.
#pragma once

#include <cstdint>
#include <string>

#include "base/Fault.h"
#include "platform/Platform.h"
#include "text/TextString.h"

namespace tavorix {

// What follows an item: 0 a line end, 1 the next print zone (comma), 2 nothing (semicolon).
using SeparatorCode = std::uint16_t;
inline constexpr SeparatorCode kSeparatorLineEnd = 0;
inline constexpr SeparatorCode kSeparatorZone = 1;
inline constexpr SeparatorCode kSeparatorNone = 2;

inline constexpr std::int32_t kZoneWidth = 14;
inline constexpr std::int32_t kTabStop = 8;
// Tab expansion stops at the first tab that would make the item longer than both this and twice
// its own length.
inline constexpr std::int32_t kTabExpansionLimit = 512;

// Per item: the formatted length, the column where the cursor is (then where the item and its
// separator end), and the line width (0: no width).
struct FormattingRecord {
  std::int32_t length = 0;
  std::uint16_t column = 0;
  std::uint16_t width = 0;
};

// The window that the print statement writes to, from BeginPrint to the next BeginPrint.
struct PrintTarget {
  platform::WindowHandle window = 0;
};

PrintTarget& ThePrintTarget();

// Device 0, the screen of MainWindow; raises 1000 when there is no MainWindow.
void BeginPrint(std::int16_t device);
// Formats the item and writes it at the cursor. Raises 89 without memory for the work buffer, 27
// when the screen state cannot be read or the screen write fails.
void PrintItem(TextString text, SeparatorCode separator);
void EndPrint();

// Expands the tabs of the item in `buffer`, writes a line break to `screen` first when the item
// does not fit behind the text of the line, and appends the separator's bytes and a terminating
// zero (not counted in the length). The record's column is then where the output ends. Returns
// the code of a failed line-break write, else 0.
ErrorCode FormatPrintItem(std::string& buffer, FormattingRecord& record, SeparatorCode separator,
                          platform::WindowHandle screen);

}  // namespace tavorix
