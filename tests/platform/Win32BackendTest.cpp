// The Windows backend's clipboard under Wine: the text goes there as Unicode text and as code
// page 932 text marked Japanese, so that every program reads it right whatever the system's own
// code page is.
#include <windows.h>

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

}  // namespace
}  // namespace tavorix::platform
