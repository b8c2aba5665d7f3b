#include "platform/win32/StandardStreams.h"

#include "platform/win32/WindowsApi.h"

namespace tavorix::platform::win32 {

bool StandardInputIsRedirected() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
  // A console is where a person types into the window instead.
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode)) return false;
  const DWORD type = GetFileType(input);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

}  // namespace tavorix::platform::win32
