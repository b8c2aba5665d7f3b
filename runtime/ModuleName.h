// The module name: the executable's file name without directory and extension. It titles the main
// window, and with ".EXE" appended every message box of the system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavorix {

inline constexpr std::size_t kModuleNameLimit = 127;

// The file part of a code page 932 path (after the last "\", ":" or "/", stepping over double-byte
// characters), cut at its first "." and to at most 127 bytes without splitting a character.
std::string ModuleNameFromPath(std::string_view cp932Path);

}  // namespace tavorix
