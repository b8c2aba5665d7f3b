// Splitting a finished input line into the fields that the input statement's variables take.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "text/TextString.h"

namespace tavorix {

struct FieldScan {
  std::string_view line;                // the finished line, without its terminating zero
  std::optional<std::size_t> leftover;  // where the next field starts; nothing after the last one
};

// The first field of `line`; nothing when the field is malformed (text after a closing quote).
std::optional<TextString> ExtractField(FieldScan& scan, std::string_view line);
// The next field after the leftover position; nothing when there is none or it is malformed.
std::optional<TextString> ExtractField(FieldScan& scan);

}  // namespace tavorix
