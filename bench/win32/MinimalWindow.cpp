// The smallest Windows program that opens a window and paints one line of text in it: the yardstick
// for the start-up of Tavorix4.exe under the same Wine. It also echoes what is typed into it, puts
// the shown line on the clipboard on Ctrl+C, and exits with the number of characters typed, so the
// recipes of the whole-program tests (typing, clipboard, close box, exit status) can be tried on
// it.
//
// With TAVORIX4_FIRST_PAINT_FILE naming a file, the end of the first paint is written there as
// nanoseconds since 1970 (the clock of the machine, as `date +%s%N` reads it), followed by a line
// break; the measuring script takes the time from the start of the process to that moment.
// Typed characters are reported on standard output, one line each: "char U+XXXX" for WM_CHAR and
// "ime U+XXXX" for WM_IME_CHAR.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"Q7R2MINIMAL";
constexpr wchar_t kTitle[] = L"MinimalWindow";
constexpr wchar_t kFirstPaintVariable[] = L"TAVORIX4_FIRST_PAINT_FILE";
constexpr wchar_t kCopyCharacter = 3;  // Ctrl+C
// FILETIME counts 100-nanosecond steps from 1601; the Unix clock counts from 1970.
constexpr std::uint64_t kFiletimeOfUnixEpoch = 116444736000000000ULL;

struct WindowState {
  std::wstring line = L"Minimal window: one line of text";
  bool painted = false;
  unsigned typed = 0;
};
WindowState state;

std::uint64_t UnixNanoseconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - kFiletimeOfUnixEpoch) * 100;
}

// Written beside the file and moved over it, so a reader never sees half a line.
void ReportFirstPaint() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kFirstPaintVariable, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH - 4) return;
  const std::string text = std::to_string(UnixNanoseconds()) + "\n";
  const std::wstring partial = std::wstring(path) + L".new";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  if (ok && written == text.size()) MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

// One line in UTF-8 on standard output, if there is one.
void Report(const char* kind, wchar_t character) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  char line[32];
  const int length =
      std::snprintf(line, sizeof line, "%s U+%04X\n", kind, static_cast<unsigned>(character));
  DWORD written = 0;
  WriteFile(out, line, static_cast<DWORD>(length), &written, nullptr);
}

void CopyLine(HWND window) {
  const std::size_t bytes = (state.line.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return;
  std::memcpy(GlobalLock(memory), state.line.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(window)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  CloseClipboard();
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(255, 255, 255));
  TextOutW(dc, 8, 8, state.line.c_str(), static_cast<int>(state.line.size()));
  EndPaint(window, &paint);
  if (!state.painted) {
    state.painted = true;
    GdiFlush();
    ReportFirstPaint();
  }
}

void TakeCharacter(HWND window, wchar_t character) {
  Report("char", character);
  if (character == kCopyCharacter) {
    CopyLine(window);
    return;
  }
  if (character < L' ') return;
  if (state.typed++ == 0) state.line = L"Typed: ";
  state.line += character;
  InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_CHAR: TakeCharacter(window, static_cast<wchar_t>(wParam)); return 0;
    case WM_IME_CHAR: Report("ime", static_cast<wchar_t>(wParam)); break;
    case WM_DESTROY: PostQuitMessage(static_cast<int>(state.typed & 0xFF)); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (RegisterClassW(&windowClass) == 0) return 100;
  const HWND window = CreateWindowW(kClassName, kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 660, 430,
                                    nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 101;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
