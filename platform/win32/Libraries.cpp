// Loading a library and looking up its functions, with the system's loader. The system's loader
// checks the file's headers itself and fails on a damaged file instead of ending the process.
#include "platform/win32/WindowsApi.h"

#include <string_view>

#include "platform/Libraries.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {

namespace {

constexpr DWORD kExecutable =
    PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

void Say(std::string* reason, std::string_view text) {
  if (reason != nullptr) reason->assign(text);
}

}  // namespace

LibraryHandle LoadLibrary(const std::string& path, std::string* reason) {
  const std::wstring wide = win32::Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    Say(reason, "missing");
    return nullptr;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Say(reason, "not a regular file");
    return nullptr;
  }
  // A library that cannot be loaded fails quietly: the system shows no box of its own.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(previous);
  if (library == nullptr) Say(reason, "cannot be loaded");
  return reinterpret_cast<LibraryHandle>(library);
}

void* FindFunction(LibraryHandle library, const char* name, std::string* reason) {
  if (library == nullptr) {
    Say(reason, "the library is not loaded");
    return nullptr;
  }
  const auto module = static_cast<HMODULE>(library);
  void* address = reinterpret_cast<void*>(GetProcAddress(module, name));
  if (address == nullptr) {
    Say(reason, "no such function");
    return nullptr;
  }
  // A name forwarded to another library, or one that the library exports for data, is no
  // function of it.
  HMODULE owner = nullptr;
  MEMORY_BASIC_INFORMATION memory{};
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &owner) ||
      owner != module || VirtualQuery(address, &memory, sizeof memory) == 0 ||
      (memory.Protect & kExecutable) == 0) {
    Say(reason, "not a function of the library");
    return nullptr;
  }
  return address;
}

void FreeLibrary(LibraryHandle library) {
  if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace tavorix::platform
