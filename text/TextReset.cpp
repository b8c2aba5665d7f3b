/*
 * Puts the area flag and both limits back to their initial values; zeroing bytesInUse too would
 * drive it negative when live texts go.
 */
#include "text/TextReset.h"

#include "text/TextStorage.h"

namespace tavorix {

void ResetTextRecords() {
  TextStorage& storage = TheTextStorage();
  storage.areaOpen = false;
  storage.limit = TextStorage::kUnlimited;
  storage.systemRoom = TextStorage::kUnlimited;
}

}  // namespace tavorix
