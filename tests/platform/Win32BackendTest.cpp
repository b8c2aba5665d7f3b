// The Windows backend under Wine: its clipboard, where the text goes as Unicode text and as code
// page 932 text marked Japanese, so that every program reads it right whatever the system's own
// code page is; and the floating-point flags that code of others sets inside the system's message
// calls, which never reach the program.
#include <windows.h>

#include <cfenv>
#include <cfloat>
#include <string>

#include <gtest/gtest.h>

#include "platform/Utf8ToCp932.h"
#include "platform/win32/Win32Backend.h"

namespace tavorix::platform {
namespace {

// The clipboard's data in a format, as bytes; empty when it has none.
std::string ClipboardBytes(UINT format) {
  const HANDLE data = GetClipboardData(format);
  if (data == nullptr) return {};
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  std::string copy(bytes, GlobalSize(data));
  GlobalUnlock(data);
  return copy;
}

TEST(Win32BackendTest, CopiedTextIsUnicodeTextAndJapaneseCodePage932Text) {
  const std::unique_ptr<Backend> backend = win32::CreateWin32Backend();
  ClipboardBackend& clipboard = backend->Clipboard();
  const std::string text = Utf8ToCp932("名前 ： たろう\r\n").value();
  ASSERT_TRUE(clipboard.OpenClipboard(0));
  clipboard.EmptyClipboard();
  clipboard.SetClipboardText(text);
  clipboard.CloseClipboard();

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(ClipboardBytes(CF_TEXT), text + '\0');
  const std::wstring wide = L"名前 ： たろう\r\n";
  EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), std::string(reinterpret_cast<const char*>(wide.c_str()),
                                                        (wide.size() + 1) * sizeof(wchar_t)));
  const std::string locale = ClipboardBytes(CF_LOCALE);
  ASSERT_GE(locale.size(), sizeof(LCID));
  EXPECT_EQ(*reinterpret_cast<const LCID*>(locale.data()), 0x0411u);
  CloseClipboard();
}

// Code of others inside the system's message calls, as a message hook of another program or an
// input method runs there: it sets floating-point flags of its own.
LRESULT CALLBACK ComputeLikeOthers(int code, WPARAM wParam, LPARAM lParam) {
  volatile double zero = 0;
  volatile double large = DBL_MAX;
  volatile double results[] = {zero / zero, 1 / zero, large * 2};
  (void)results;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Closes the message box that the test opened, from inside the box's own loop.
void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR, DWORD) {
  if (const HWND box = FindWindowW(nullptr, L"FLOAT TEST")) PostMessageW(box, WM_CLOSE, 0, 0);
}

TEST(Win32BackendTest, FloatingPointFlagsSetByTheSystemsCodeNeverReachTheProgram) {
  const std::unique_ptr<Backend> backend = win32::CreateWin32Backend();
  const HHOOK hook =
      SetWindowsHookExW(WH_GETMESSAGE, ComputeLikeOthers, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const std::pair<const char*, void (*)(Backend&)> calls[] = {
      {"messages polled",
       [](Backend& b) {
         PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
         b.Events().PollEvents();
       }},
      {"message box",
       [](Backend& b) {
         const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseTheBox);
         MessageBoxRequest request;
         request.title = "FLOAT TEST";
         request.text = "x";
         b.Dialogs().MessageBox(request);
         KillTimer(nullptr, timer);
       }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    std::feclearexcept(FE_ALL_EXCEPT);
    // A flag of the program's own arithmetic waits for the program's next check.
    std::feraiseexcept(FE_DIVBYZERO);
    call(*backend);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  UnhookWindowsHookEx(hook);
}

}  // namespace
}  // namespace tavorix::platform
