#include "base/WindowRecord.h"

#include <new>

namespace tavorix {

bool CreateWindowRecord(platform::WindowHandle window) {
  if (!platform::HasPlatform() || !platform::ThePlatform().IsWindow(window)) return false;
  auto* record = new (std::nothrow) WindowRecord;
  if (record == nullptr) return false;
  ReleaseWindowRecord(window);
  platform::ThePlatform().SetUserData(window, record);
  return true;
}

WindowRecord* FindWindowRecord(platform::WindowHandle window) {
  if (!platform::HasPlatform()) return nullptr;
  return static_cast<WindowRecord*>(platform::ThePlatform().GetUserData(window));
}

void ReleaseWindowRecord(platform::WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return;
  platform::ThePlatform().SetUserData(window, nullptr);
  delete record;
}

}  // namespace tavorix
