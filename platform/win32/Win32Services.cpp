// The system's caret and input method, its clipboard, message boxes, and the help window.
#include "platform/win32/NativeRecords.h"

#include <imm.h>

#include <cstring>
#include <cwchar>
#include <map>

#include "platform/win32/SystemFloatFlags.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Backend.h"

namespace tavorix::platform::win32 {

namespace {

// The locale of the clipboard's code page 932 text (Japanese), so that every program reads it as
// code page 932 whatever the system's own code page is.
constexpr LCID kJapaneseLocale = 0x0411;
constexpr wchar_t kHelpClass[] = L"Q7R2HELP";
constexpr int kHelpWidth = 720;
constexpr int kHelpHeight = 420;
constexpr int kHelpMargin = 8;

HWND WindowOf(const std::map<WindowHandle, std::unique_ptr<NativeWindow>>& windows,
              WindowHandle window) {
  const auto found = windows.find(window);
  return found == windows.end() ? nullptr : found->second->hwnd;
}

// Movable memory holding the bytes, for the clipboard; nullptr when there is none.
HGLOBAL CopyToGlobal(const void* bytes, std::size_t size) {
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(target, bytes, size);
  GlobalUnlock(memory);
  return memory;
}

void SetClipboardBytes(UINT format, const void* bytes, std::size_t size) {
  if (const HGLOBAL memory = CopyToGlobal(bytes, size)) {
    if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
  }
}

constexpr wchar_t kBoxProcedureProperty[] = L"Q7R2BoxProcedure";

// A message box of ours: its Help button sends WM_HELP to the box's owner, as the system's boxes
// do on Windows (Wine's leave the button without effect).
LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(box, kBoxProcedureProperty));
  if (message == WM_COMMAND && LOWORD(wParam) == IDHELP) {
    HELPINFO help{};
    help.cbSize = sizeof help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = IDHELP;
    help.hItemHandle = box;
    GetCursorPos(&help.MousePos);
    if (const HWND owner = GetWindow(box, GW_OWNER)) {
      SendMessageW(owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    }
    return 0;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(box, kBoxProcedureProperty);
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return CallWindowProcW(original, box, message, wParam, lParam);
}

// Catches the message box as it is first activated, to put BoxProcedure in front of its own.
LRESULT CALLBACK WatchForTheBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const auto box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    // The dialog class, and only once for each box.
    if (std::wcscmp(className, L"#32770") == 0 && GetPropW(box, kBoxProcedureProperty) == nullptr) {
      const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_WNDPROC));
      SetPropW(box, kBoxProcedureProperty, reinterpret_cast<HANDLE>(original));
      SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProcedure));
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The help window shows the text in a read-only edit control that fills it.
LRESULT CALLBACK HelpWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const HWND text = GetWindow(hwnd, GW_CHILD);
      if (text != nullptr) {
        ::MoveWindow(text, kHelpMargin, kHelpMargin, LOWORD(lParam) - 2 * kHelpMargin,
                     HIWORD(lParam) - 2 * kHelpMargin, TRUE);
      }
      return 0;
    }
    case WM_SETFOCUS:
      if (const HWND text = GetWindow(hwnd, GW_CHILD)) SetFocus(text);
      return 0;
    case WM_CTLCOLORSTATIC:
      // A read-only edit control would be gray; the topic reads as a page.
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// --- Caret and input method ----------------------------------------------------------------------

void Win32Backend::CaretChanged(const CaretState& caret) {
  if (caretWindow_ != caret.owner) {
    if (caretWindow_ != 0) DestroyCaret();
    caretWindow_ = 0;
    caretShown_ = false;
    const HWND hwnd = WindowOf(windows_, caret.owner);
    if (hwnd == nullptr || !CreateCaret(hwnd, nullptr, caret.size.width, caret.size.height)) {
      return;
    }
    caretWindow_ = caret.owner;
  }
  if (caretWindow_ == 0) return;
  const HWND hwnd = WindowOf(windows_, caretWindow_);
  // Shown afresh where it is shown already: it goes and comes back, its blinking begun again.
  const bool again = caret.visible && caretShown_ && caret.shown != caretShownCount_;
  if (again) HideCaret(hwnd);
  SetCaretPos(caret.position.x, caret.position.y);
  if (caret.visible && (!caretShown_ || again)) {
    ShowCaret(hwnd);
  } else if (!caret.visible && caretShown_) {
    HideCaret(hwnd);
  }
  caretShown_ = caret.visible;
  caretShownCount_ = caret.shown;
}

void Win32Backend::PlaceConversionWindow(WindowHandle window, Point position) {
  const HWND hwnd = WindowOf(windows_, window);
  if (hwnd == nullptr) return;
  const HIMC context = ImmGetContext(hwnd);
  if (context == nullptr) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {position.x, position.y};
  ImmSetCompositionWindow(context, &form);
  // The text being composed shows in the grid's own font.
  SystemFixedFont();
  LOGFONTW font = systemFont_->description;
  ImmSetCompositionFontW(context, &font);
  ImmReleaseContext(hwnd, context);
}

// --- Clipboard
// -------------------------------------------------------------------------------------

bool Win32Backend::OpenClipboard(WindowHandle owner) {
  clipboardOwner_ = WindowOf(windows_, owner);
  return ::OpenClipboard(static_cast<HWND>(clipboardOwner_)) != FALSE;
}

void Win32Backend::EmptyClipboard() {
  ::EmptyClipboard();
}

// The text as Unicode text and as code page 932 text marked Japanese; programs take the form they
// read.
void Win32Backend::SetClipboardText(std::string bytes) {
  const std::wstring wide = Cp932ToWide(bytes);
  SetClipboardBytes(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  SetClipboardBytes(CF_TEXT, bytes.c_str(), bytes.size() + 1);
  SetClipboardBytes(CF_LOCALE, &kJapaneseLocale, sizeof kJapaneseLocale);
}

void Win32Backend::SetClipboardPicture(SurfaceHandle picture) {
  const auto found = surfaces_.find(picture);
  if (found == surfaces_.end()) return;
  const HBITMAP bitmap = found->second->picture.TakeBitmap();
  surfaces_.erase(found);
  // The clipboard owns the bitmap from here on.
  if (SetClipboardData(CF_BITMAP, bitmap) == nullptr) DeleteObject(bitmap);
}

void Win32Backend::CloseClipboard() {
  ::CloseClipboard();
  clipboardOwner_ = nullptr;
}

// --- Bell, message boxes, help
// -----------------------------------------------------------------------

void Win32Backend::Beep() {
  MessageBeep(0);
}

MessageBoxResult Win32Backend::MessageBox(const MessageBoxRequest& request) {
  UINT style = MB_OK | MB_SETFOREGROUND;
  switch (request.icon) {
    case MessageIcon::None: break;
    case MessageIcon::Stop: style |= MB_ICONSTOP; break;
    case MessageIcon::Exclamation: style |= MB_ICONEXCLAMATION; break;
    case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
  }
  const HWND owner = WindowOf(windows_, request.owner);
  // The Help button sends WM_HELP to the owner, whose window procedure takes the box down; the
  // window system then sends Help to the owner's procedure and shows the box again.
  if (request.buttons == MessageButtons::OkHelp && owner != nullptr) style |= MB_HELP;
  const HHOOK hook = (style & MB_HELP) != 0
                         ? SetWindowsHookExW(WH_CBT, WatchForTheBox, nullptr, GetCurrentThreadId())
                         : nullptr;
  helpPressed_ = false;
  boxOpen_ = true;
  {
    // The box's own loop runs the system's code on this thread.
    const SystemFloatFlags system;
    MessageBoxW(owner, Cp932ToWide(request.text).c_str(), Cp932ToWide(request.title).c_str(),
                style);
  }
  boxOpen_ = false;
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  DeliverKept();
  const bool help = helpPressed_;
  helpPressed_ = false;
  return help ? MessageBoxResult::Help : MessageBoxResult::Ok;
}

bool Win32Backend::ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) {
  if (!help_) help_ = std::make_unique<HelpWindows>();
  if (!help_->classRegistered) {
    WNDCLASSEXW native{};
    native.cbSize = sizeof native;
    native.lpfnWndProc = HelpWindowProcedure;
    native.hInstance = GetModuleHandleW(nullptr);
    native.hIcon = LoadIconW(native.hInstance, L"MainIcon");
    native.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    native.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    native.lpszClassName = kHelpClass;
    help_->classRegistered =
        RegisterClassExW(&native) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    if (!help_->classRegistered) return false;
  }
  // The topic's lines as the edit control shows lines.
  std::wstring text;
  for (const wchar_t character : Cp932ToWide(topic.text)) {
    if (character == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
    text += character;
  }
  const std::wstring title = Cp932ToWide(topic.title);
  HWND& window = help_->byFile[topic.file];
  if (window == nullptr || !IsWindow(window)) {
    const HWND ownerWindow = WindowOf(windows_, owner);
    RECT place{};
    if (ownerWindow != nullptr) GetWindowRect(ownerWindow, &place);
    window = CreateWindowExW(0, kHelpClass, title.c_str(), WS_OVERLAPPEDWINDOW, place.left + 48,
                             place.top + 48, kHelpWidth, kHelpHeight, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return false;
    const HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0,
        0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SystemFixedFont();
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(systemFont_->font), FALSE);
    RECT client{};
    GetClientRect(window, &client);
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
  SetWindowTextW(window, title.c_str());
  SetWindowTextW(GetWindow(window, GW_CHILD), text.c_str());
  ::ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  DeliverKept();
  return true;
}

void Win32Backend::CloseHelp(WindowHandle /*owner*/, const std::string& file) {
  if (!help_) return;
  const auto found = help_->byFile.find(file);
  if (found == help_->byFile.end()) return;
  if (IsWindow(found->second)) DestroyWindow(found->second);
  help_->byFile.erase(found);
}

}  // namespace tavorix::platform::win32
