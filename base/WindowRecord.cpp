/*
 * Hangs a heap-allocated record on a window's user data, replacing or freeing the one already
 * there.
 */
#include "base/WindowRecord.h"

#include <new>

namespace tavorix {

bool CreateWindowRecord(platform::WindowHandle window) {
  if (!platform::HasPlatform() || !platform::ThePlatform().Windows().IsWindow(window)) return false;
  auto* record = new (std::nothrow) WindowRecord;
  if (record == nullptr) return false;
  // Runs only after the allocation succeeded, so a failure keeps the old record.
  ReleaseWindowRecord(window);
  platform::ThePlatform().Windows().SetUserData(window, record);
  return true;
}

void ReleaseWindowRecord(platform::WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  // Cleared before the delete, so a lookup during the parts' release finds no record.
  platform::ThePlatform().Windows().SetUserData(window, nullptr);
  delete record;
}

}  // namespace tavorix
