#include "platform/win32/Win32Backend.h"

#include <string>

#include "platform/win32/NativeRecords.h"

namespace tavorix::platform::win32 {

namespace {

constexpr wchar_t kFirstPaintVariable[] = L"TAVORIX4_FIRST_PAINT_FILE";
// FILETIME counts 100-nanosecond steps from 1601; the Unix clock counts from 1970.
constexpr std::uint64_t kFiletimeOfUnixEpoch = 116444736000000000ULL;

}  // namespace

Win32Backend::~Win32Backend() {
  for (auto& [handle, window] : windows_) {
    window->picture.Release();
    if (window->hwnd != nullptr) DestroyWindow(window->hwnd);
  }
  for (auto& [handle, surface] : surfaces_) surface->picture.Release();
  if (systemFont_ && systemFont_->font != nullptr) DeleteObject(systemFont_->font);
  if (Installed() == this) InstallNone();
}

// For measuring the start: with TAVORIX4_FIRST_PAINT_FILE naming a file, the moment the window
// first showed what the program drew, as nanoseconds since 1970 and a line break, written once
// (beside the file and moved over it, so a reader never sees half a line).
void Win32Backend::ReportFirstPaint() {
  if (firstPaintReported_) return;
  firstPaintReported_ = true;
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kFirstPaintVariable, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH - 4) return;
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  const std::string text = std::to_string((ticks - kFiletimeOfUnixEpoch) * 100) + "\n";
  const std::wstring partial = std::wstring(path) + L".new";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (ok && written == text.size()) MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

std::unique_ptr<Backend> CreateWin32Backend() {
  return std::make_unique<Win32Backend>();
}

}  // namespace tavorix::platform::win32
