#include "text/TextStorage.h"

#include "base/Fault.h"

namespace tavorix {

TextStorage& TheTextStorage() {
  static TextStorage storage;
  return storage;
}

bool ObtainTextBytes(std::int64_t length) {
  if (length <= 0) return true;
  TextStorage& storage = TheTextStorage();
  if (length > storage.limit - storage.bytesInUse) {
    RaiseError(storage.areaOpen ? 82 : 7);
    return false;
  }
  storage.bytesInUse += length;
  storage.areaOpen = true;
  return true;
}

void ReturnTextBytes(std::int64_t length) {
  TheTextStorage().bytesInUse -= length;
}

void ReleaseTextStorage() {
  TextStorage& storage = TheTextStorage();
  storage.areaOpen = false;
  storage.limit = TextStorage::kUnlimited;
}

}  // namespace tavorix
