// Searching bytes for either of two values, eight bytes at a time while eight remain: the text the
// program writes and draws mostly holds neither, so the common case is a run of whole words.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavorix::platform {

// The index of the first of the `size` bytes that is `a` or `b`; `size` when there is none.
inline std::size_t FindEitherByte(const std::uint8_t* bytes, std::size_t size, std::uint8_t a,
                                  std::uint8_t b) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + i, sizeof eight);
    // A byte equal to the one looked for is zero after the xor; the subtraction borrows there.
    const std::uint64_t as = eight ^ (kOnes * a);
    const std::uint64_t bs = eight ^ (kOnes * b);
    if ((((as - kOnes) & ~as) | ((bs - kOnes) & ~bs)) & kHighs) break;
  }
  return static_cast<std::size_t>(
      std::find_if(bytes + i, bytes + size,
                   [&](std::uint8_t byte) { return byte == a || byte == b; }) -
      bytes);
}

}  // namespace tavorix::platform
