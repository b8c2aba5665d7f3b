// Test helpers for texts: code page 932 texts written in UTF-8 in the test source, readable failure
// messages, and the code of a fault that a call raises.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/Fault.h"
#include "text/TextString.h"

namespace tavorix {

inline std::string Cp932Bytes(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::string in(utf8);
  std::string out(in.size() * 2 + 1, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible to CP932");
  out.resize(out.size() - outLeft);
  return out;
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

// A fixture that starts and ends every test with no error recorded.
class ErrorStateTest : public ::testing::Test {
 protected:
  void SetUp() override { TheErrorState() = {}; }
  void TearDown() override { TheErrorState() = {}; }
};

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
