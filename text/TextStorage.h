// The storage of all text values: one process-wide record of the bytes that live texts hold.
#pragma once

#include <cstdint>
#include <limits>

namespace tavorix {

struct TextStorage {
  static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();

  std::int64_t bytesInUse = 0;      // bytes held by all live texts
  std::int64_t limit = kUnlimited;  // the largest the area may grow to; tests lower it
  bool areaOpen = false;  // the area exists: a text has been obtained since start or release
  // The most bytes the system hands out for one text; tests lower it to make the system's memory
  // run out, which fails as a real allocation failure does.
  std::int64_t systemRoom = kUnlimited;
};

namespace detail {
// Constant-initialised, so that every text reaches it without a guard.
inline TextStorage textStorage;
// Raises 7 or 82 for room that cannot be had; false when that is ignored.
bool RefuseTextBytes();
}  // namespace detail

inline TextStorage& TheTextStorage() {
  return detail::textStorage;
}

// Takes room for `length` more bytes of text. When it cannot be had it raises 7 if the area does
// not exist yet, or 82 if the area exists but cannot be enlarged, and returns false if that is
// ignored.
inline bool ObtainTextBytes(std::int64_t length) {
  if (length <= 0) return true;
  TextStorage& storage = TheTextStorage();
  if (length > storage.limit - storage.bytesInUse) [[unlikely]] {
    return detail::RefuseTextBytes();
  }
  storage.bytesInUse += length;
  storage.areaOpen = true;
  return true;
}

// Gives back room that a text no longer holds.
inline void ReturnTextBytes(std::int64_t length) {
  TheTextStorage().bytesInUse -= length;
}

// Closes the area at shut-down; texts still alive give their bytes back when they go.
void ReleaseTextStorage();

}  // namespace tavorix
