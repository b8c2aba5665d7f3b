/*
 * Cuts an input line at commas and colons, one field per call, from left to right. The call that
 * takes a line starts afresh; each later call resumes at the position the last one left in the
 * FieldScan. That record only views the line, so the line's bytes must outlive the scan.
 */
#include "input/ExtractField.h"

namespace tavorix {

namespace {

constexpr char kSpace = ' ';
constexpr char kQuote = '"';

enum class Quote { None, Open, Closed };

bool IsSeparator(char byte) {
  return byte == ',' || byte == ':';
}

std::optional<TextString> ScanField(FieldScan& scan, std::size_t position) {
  const std::string_view line = scan.line;
  while (position < line.size() && line[position] == kSpace) ++position;
  Quote quote = Quote::None;
  if (position < line.size() && line[position] == kQuote) {
    quote = Quote::Open;
    ++position;
  }
  const std::size_t start = position;
  std::size_t length = 0;
  // The start came in by value, so the old leftover can go; a malformed field then leaves none,
  // and the next call yields nothing.
  scan.leftover.reset();
  for (; position < line.size(); ++position) {
    const char byte = line[position];
    if (byte == kQuote) {
      if (quote == Quote::Closed) return std::nullopt;
      if (quote == Quote::Open) {
        quote = Quote::Closed;
      } else {
        ++length;
      }
    } else if (IsSeparator(byte) && quote != Quote::Open) {
      // This may equal the line's size: for "a," it is 2, and the next call yields an empty last
      // field.
      scan.leftover = position + 1;
      break;
    } else if (byte == kSpace) {
      if (quote != Quote::Closed) ++length;
    } else {
      if (quote == Quote::Closed) return std::nullopt;
      ++length;
    }
  }
  // Spaces before the end of the line are the user's margin; before a separator they are data.
  if (!scan.leftover && quote != Quote::Closed) {
    while (length > 0 && line[start + length - 1] == kSpace) --length;
  }
  return TextString(line.substr(start, length));
}

}  // namespace

std::optional<TextString> ExtractField(FieldScan& scan, std::string_view line) {
  scan.line = line;
  scan.leftover.reset();
  return ScanField(scan, 0);
}

std::optional<TextString> ExtractField(FieldScan& scan) {
  if (!scan.leftover) return std::nullopt;
  return ScanField(scan, *scan.leftover);
}

}  // namespace tavorix
