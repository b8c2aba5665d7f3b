// Fills the report formats of the system ("%s", "%u" and "%d" in code page 932 text) byte for
// byte, without the C library's printf, whose format scan depends on the locale's character set.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavorix {

// Each conversion takes the next argument, already written out as text; "%%" is one "%".
std::string FormatReport(std::string_view format,
                         std::initializer_list<std::string_view> arguments);

}  // namespace tavorix
