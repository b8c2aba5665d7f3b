/*
 * Refuses room and closes the area; areaOpen picks the error, so a refusal after
 * ReleaseTextStorage raises 7 until a text is obtained again.
 */
#include "text/TextStorage.h"

#include "base/Fault.h"

namespace tavorix {

bool detail::RefuseTextBytes() {
  RaiseError(TheTextStorage().areaOpen ? 82 : 7);
  return false;
}

void ReleaseTextStorage() {
  TextStorage& storage = TheTextStorage();
  storage.areaOpen = false;
  storage.limit = TextStorage::kUnlimited;
}

}  // namespace tavorix
