// The executable's full path, as the system reports the module of the process, in UTF-8.
#include "platform/win32/WindowsApi.h"

#include <string>

#include "platform/ExecutablePath.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {

std::string ExecutablePath() {
  // Long paths have no fixed limit: the buffer grows until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return win32::WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace tavorix::platform
