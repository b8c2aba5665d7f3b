// The executable's full path, as the system reports the module of the process, and the command
// line, as the system keeps it in wide characters, both in UTF-8; the console the process has.
#include "platform/win32/WindowsApi.h"

#include <shellapi.h>

#include <string>
#include <vector>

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

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool ConsoleIsItsOwn() {
  // A console opened from a command prompt also lists the prompt's process.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace tavorix::platform
