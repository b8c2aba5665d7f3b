// The record that names the program's source module; break and error reports show its name.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavorix {

struct ModuleRecord {
  std::uint32_t reserved[2] = {0, 0};
  void* variableArea = nullptr;
  std::uint16_t nameLength = 0;
  const char* name = "";  // zero-terminated

  std::string_view Name() const { return {name, nameLength}; }
};

}  // namespace tavorix
