// Test helpers for texts: code page 932 texts written in UTF-8 in the test source, readable failure
// messages, and the code of a fault that a call raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Fault.h"
#include "platform/Utf8ToCp932.h"
#include "text/TextString.h"

namespace tavorix {

inline std::string Cp932Bytes(std::string_view utf8) {
  std::optional<std::string> bytes = platform::Utf8ToCp932(utf8);
  if (!bytes) throw std::runtime_error("not convertible to CP932");
  return *bytes;
}

inline TextString Cp932(std::string_view utf8) {
  return TextString(Cp932Bytes(utf8));
}

// Failure messages show a text as its bytes in hexadecimal.
inline void PrintTo(const TextString& text, std::ostream* os) {
  *os << '"';
  for (const char byte : text.View()) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
    *os << hex;
  }
  *os << "\" (" << text.Length() << " bytes)";
}

// The code that `call` raises (0 when it raises none); the error state is reset for the next call.
template <typename Call>
ErrorCode RaisedCode(Call&& call) {
  try {
    call();
  } catch (const RuntimeFault& fault) {
    TheErrorState() = {};
    return fault.code;
  }
  return 0;
}

}  // namespace tavorix
