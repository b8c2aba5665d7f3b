// The option words of the build, read by the parts that depend on them.
#pragma once

#include <array>
#include <cstdint>

namespace tavorix {

struct OptionTable {
  static constexpr int kClearLineKey = 21;      // not 0: code 12 clears the edited line
  static constexpr int kStartHidden = 26;       // 1: the main window starts hidden
  static constexpr int kNoDrawingSurface = 28;  // 1: the main window gets no drawing surface

  std::array<std::uint16_t, 32> words{};
  std::uint16_t pumpInterval = 10;

  std::uint16_t Word(int index) const { return words[static_cast<std::size_t>(index)]; }
};

// The option words of this build.
OptionTable BuildOptions();
// The process's option table, filled with the build's options.
OptionTable& TheOptionTable();

}  // namespace tavorix
