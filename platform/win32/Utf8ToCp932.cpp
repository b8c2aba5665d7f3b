// UTF-8 to code page 932 through the wide characters of the Windows API.
#include "platform/Utf8ToCp932.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return win32::WideToCp932(win32::Utf8ToWide(utf8));
}

}  // namespace tavorix::platform
