/*
 * Copies a format, putting arguments in place of conversions whatever their letter.
 */
#include "runtime/ReportText.h"

namespace tavorix {

std::string FormatReport(std::string_view format,
                         std::initializer_list<std::string_view> arguments) {
  std::string text;
  const std::string_view* next = arguments.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A "%" that ends the format is copied as it stands.
    const bool conversion = format[i] == '%' && i + 1 < format.size();
    if (!conversion) {
      text.push_back(format[i]);
      continue;
    }
    const char letter = format[++i];
    if (letter == '%') {
      text.push_back('%');
    } else if (next != arguments.end()) {
      // Once the arguments run out, a conversion adds nothing.
      text.append(*next++);
    }
  }
  return text;
}

}  // namespace tavorix
