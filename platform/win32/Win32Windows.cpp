// The windows of the Windows backend: the real window class, the window procedure that keeps the
// system's messages as native events, and the windows' places, sizes, frames and menus.
#include "platform/win32/NativeRecords.h"

#include <windowsx.h>

#include "platform/win32/SystemFloatFlags.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Backend.h"

// The window procedure of the classes the program registers, exported from the executable under
// the published name "$QvMainWndProc" (Tavorix4.def): a real procedure of the Windows API.
extern "C" LRESULT CALLBACK Q7R2WindowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam);

namespace tavorix::platform::win32 {

namespace {

constexpr wchar_t kIconName[] = L"MainIcon";
// The picture kept for a window covers the largest client area it can have on this screen.
constexpr int kPictureMargin = 64;
// The system menu's own commands that the window system carries out (SysCommand's default
// processing); the others (moving, sizing, the menu itself, the screen saver) are the system's.
constexpr std::uint32_t kPlatformCommands[] = {kSysCommandClose, kSysCommandMinimize,
                                               kSysCommandMaximize, kSysCommandRestore};

Win32Backend* installed = nullptr;

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

// Whether `command` is one of the program's items of the system menu, in a submenu too.
bool InSystemMenu(const std::vector<MenuItem>& items, std::uint32_t command) {
  for (const MenuItem& item : items) {
    if (item.command < 0xF000 && !item.separator && item.submenu.empty() &&
        item.command == command) {
      return true;
    }
    if (InSystemMenu(item.submenu, command)) return true;
  }
  return false;
}

bool IsPlatformCommand(std::uint32_t command) {
  if (command < 0xF000) return true;  // the program's own items
  for (const std::uint32_t known : kPlatformCommands) {
    if ((command & 0xFFF0) == known) return true;
  }
  return false;
}

SizeKind SizeKindOf(WPARAM type) {
  switch (type) {
    case SIZE_MINIMIZED: return SizeKind::Minimized;
    case SIZE_MAXIMIZED: return SizeKind::Maximized;
    default: return SizeKind::Restored;
  }
}

Size WholeWindowSize(HWND hwnd) {
  RECT whole{};
  GetWindowRect(hwnd, &whole);
  return {whole.right - whole.left, whole.bottom - whole.top};
}

std::optional<MessageKind> MouseKind(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE: return MessageKind::MouseMove;
    case WM_LBUTTONDOWN: return MessageKind::LButtonDown;
    case WM_LBUTTONUP: return MessageKind::LButtonUp;
    case WM_LBUTTONDBLCLK: return MessageKind::LButtonDoubleClick;
    case WM_RBUTTONDOWN: return MessageKind::RButtonDown;
    case WM_RBUTTONUP: return MessageKind::RButtonUp;
    case WM_RBUTTONDBLCLK: return MessageKind::RButtonDoubleClick;
    default: return std::nullopt;
  }
}

}  // namespace

COLORREF ToColorRef(Rgb color) {
  return RGB(color.r, color.g, color.b);
}

RECT ToRect(Rect area) {
  return {area.left, area.top, area.right, area.bottom};
}

Win32Backend* Win32Backend::Installed() {
  return installed;
}

Win32Backend::Win32Backend() {
  installed = this;
}

void Win32Backend::InstallNone() {
  installed = nullptr;
}

NativeWindow* Win32Backend::Find(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

NativeWindow* Win32Backend::FindNative(void* hwnd) const {
  for (const auto& [handle, window] : windows_) {
    if (window->hwnd == hwnd) return window.get();
  }
  return nullptr;
}

void Win32Backend::Keep(const KeptEvent& event) {
  kept_.push_back(event);
}

void Win32Backend::DeliverKept() {
  // An event handed on may make the system send more, which are kept behind it; a delivery
  // already under way takes those too.
  if (delivering_ || platform_ == nullptr) return;
  delivering_ = true;
  NativeEvents& native = platform_->Native();
  while (!kept_.empty()) {
    const KeptEvent event = kept_.front();
    kept_.pop_front();
    const WindowHandle window = event.window;
    switch (event.kind) {
      case KeptEvent::Kind::Character:
        native.Character(window, static_cast<std::uint8_t>(event.code));
        break;
      case KeptEvent::Kind::Key:
        native.Key(window, static_cast<std::uint16_t>(event.code), event.flag, event.system);
        break;
      case KeptEvent::Kind::Resize:
        native.Resize(window, {event.point.x, event.point.y}, static_cast<SizeKind>(event.code),
                      event.windowSize);
        break;
      case KeptEvent::Kind::Focus: native.Focus(window, event.flag); break;
      case KeptEvent::Kind::Activate: native.Activate(window, event.flag); break;
      case KeptEvent::Kind::Close: native.Close(window); break;
      case KeptEvent::Kind::Scroll:
        native.Scroll(window, event.bar, static_cast<ScrollRequest>(event.code), event.point.x);
        break;
      case KeptEvent::Kind::Mouse:
        native.Mouse(window, static_cast<MessageKind>(event.code), event.point);
        break;
      case KeptEvent::Kind::SysCommand: native.SysCommand(window, event.code); break;
      case KeptEvent::Kind::Help: native.Help(window); break;
    }
  }
  delivering_ = false;
}

// --- The window class and the window procedure ---------------------------------------------------

bool Win32Backend::ClassRegistered(const WindowClass& windowClass) {
  const std::wstring name = Utf8ToWide(windowClass.name);
  WNDCLASSEXW native{};
  native.cbSize = sizeof native;
  native.style = windowClass.style & CS_DBLCLKS;
  native.lpfnWndProc = Q7R2WindowProcedure;
  native.cbWndExtra = sizeof(LONG_PTR);
  native.hInstance = Instance();
  native.hIcon = LoadIconW(Instance(), kIconName);
  if (native.hIcon == nullptr) native.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  native.hIconSm = static_cast<HICON>(LoadImageW(Instance(), kIconName, IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
  // The window system keeps the arrow over every window.
  native.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  const Rgb background = windowClass.background;
  native.hbrBackground = background == Rgb{0, 0, 0}
                             ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                             : CreateSolidBrush(ToColorRef(background));
  native.lpszClassName = name.c_str();
  return RegisterClassExW(&native) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::intptr_t Win32Backend::HandleNativeMessage(WindowHandle window, void* handle,
                                                std::uint32_t message, std::uintptr_t wParam,
                                                std::intptr_t lParam) {
  const auto hwnd = static_cast<HWND>(handle);
  NativeWindow* record = Find(window);
  KeptEvent event;
  event.window = window;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(hwnd, &paint);
      if (record != nullptr && record->picture.dc != nullptr) {
        const RECT& area = paint.rcPaint;
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
               record->picture.dc, area.left, area.top, SRCCOPY);
      }
      EndPaint(hwnd, &paint);
      if (record != nullptr && record->drawn) ReportFirstPaint();
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // painting covers every pixel from the kept picture
    case WM_GETMINMAXINFO: {
      // The limits that the window's procedure gave the last time the window system asked.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (platform_ != nullptr && platform_->Windows().IsWindow(window)) {
        if (const std::optional<MinMaxInfo> limits = platform_->Windows().TrackLimits(window)) {
          if (limits->maxTrackSize.width > 0) info->ptMaxTrackSize.x = limits->maxTrackSize.width;
          if (limits->maxTrackSize.height > 0) {
            info->ptMaxTrackSize.y = limits->maxTrackSize.height;
          }
        }
      }
      return 0;
    }
    case WM_SIZE:
      event.kind = KeptEvent::Kind::Resize;
      event.code = static_cast<std::uint32_t>(SizeKindOf(wParam));
      event.point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      event.windowSize = WholeWindowSize(hwnd);
      if (event.code == static_cast<std::uint32_t>(SizeKind::Minimized)) {
        event.point = {0, 0};
      }
      break;
    case WM_ACTIVATE:
      event.kind = KeptEvent::Kind::Activate;
      event.flag = LOWORD(wParam) != WA_INACTIVE;
      Keep(event);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      event.kind = KeptEvent::Kind::Focus;
      event.flag = message == WM_SETFOCUS;
      break;
    case WM_CLOSE: event.kind = KeptEvent::Kind::Close; break;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      event.kind = KeptEvent::Kind::Key;
      event.code = static_cast<std::uint32_t>(wParam);
      event.flag = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      event.system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
      if (event.flag && !event.system) breakKeyTyped_ = false;
      // F10 released opens the system menu (Alt+Space does with its character, below).
      if (message == WM_SYSKEYUP && wParam == VK_F10) heldForMenu_ = true;
      Keep(event);
      // Ctrl+Break types the break character like Ctrl+C.
      if (message == WM_KEYDOWN && wParam == VK_CANCEL) {
        Character(window, 3);
        breakKeyTyped_ = true;
      }
      return 0;
    case WM_CHAR:
      if (wParam == 3 && breakKeyTyped_) {
        breakKeyTyped_ = false;
        return 0;
      }
      Character(window, static_cast<wchar_t>(wParam));
      return 0;
    case WM_SYSCHAR:
      // Alt+Space opens the system menu: the keys typed after it are the menu's, so they stay in
      // the system's queue for the menu's loop until the menu is open.
      if (wParam == ' ') heldForMenu_ = true;
      return 0;  // the window system answers the system keys themselves (Alt+F4, Alt+Space)
    case WM_SYSDEADCHAR: return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      event.kind = KeptEvent::Kind::Scroll;
      event.bar = message == WM_VSCROLL ? ScrollBar::Vertical : ScrollBar::Horizontal;
      event.code = LOWORD(wParam);
      event.point = {static_cast<std::int16_t>(HIWORD(wParam)), 0};
      break;
    case WM_SYSCOMMAND: {
      const auto command = static_cast<std::uint32_t>(wParam);
      if (!IsPlatformCommand(command)) {
        const std::uint32_t kind = command & 0xFFF0;
        if (kind == SC_MOUSEMENU || kind == SC_KEYMENU) {
          return SystemMenuLoop(record, hwnd, message, wParam, lParam);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
      }
      event.kind = KeptEvent::Kind::SysCommand;
      event.code = command < 0xF000 ? command : command & 0xFFF0;
      break;
    }
    case WM_CONTEXTMENU:  // a right click on the caption opens the system menu
      return SystemMenuLoop(record, hwnd, message, wParam, lParam);
    case WM_COMMAND:
      // An item of a submenu of the system menu, chosen with the mouse in the system's own loop,
      // comes as a command of a menu (the window has no other menu).
      if (HIWORD(wParam) == 0 && lParam == 0 && record != nullptr && platform_ != nullptr &&
          InSystemMenu(platform_->Frame().SystemMenu(window).items, LOWORD(wParam))) {
        event.kind = KeptEvent::Kind::SysCommand;
        event.code = LOWORD(wParam);
        break;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_INITMENU:
      // The system's own items are enabled or grayed by its default processing.
      if (record != nullptr && !menuOpen_ &&
          reinterpret_cast<HMENU>(wParam) == GetSystemMenu(hwnd, FALSE)) {
        SyncSystemMenu(*record);
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_HELP:
      event.kind = KeptEvent::Kind::Help;
      if (boxOpen_) {
        // The Help button of a box of ours: the box is taken down, and the window system sends
        // Help itself and shows the box again.
        const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
        const HWND box =
            help != nullptr ? GetAncestor(static_cast<HWND>(help->hItemHandle), GA_ROOT) : nullptr;
        if (box != nullptr && box != hwnd) {
          helpPressed_ = true;
          EndDialog(box, IDOK);
          return TRUE;
        }
      }
      Keep(event);
      return TRUE;
    default:
      if (const std::optional<MessageKind> mouse = MouseKind(message)) {
        event.kind = KeptEvent::Kind::Mouse;
        event.code = static_cast<std::uint32_t>(*mouse);
        event.point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        break;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  Keep(event);
  return 0;
}

// Typed text as code page 932 bytes, one character at a time; a character without a code page
// 932 form beeps and types nothing.
void Win32Backend::Character(WindowHandle window, wchar_t character) {
  std::wstring text(1, character);
  if (IS_HIGH_SURROGATE(character)) {
    highSurrogate_ = character;
    return;
  }
  if (IS_LOW_SURROGATE(character)) {
    if (highSurrogate_ == 0) return;
    text.insert(text.begin(), highSurrogate_);
  }
  highSurrogate_ = 0;
  const std::optional<std::string> bytes = WideToCp932(text);
  if (!bytes) {
    MessageBeep(0);
    return;
  }
  for (const char byte : *bytes) {
    KeptEvent event;
    event.kind = KeptEvent::Kind::Character;
    event.window = window;
    event.code = static_cast<std::uint8_t>(byte);
    Keep(event);
  }
}

// --- Windows
// ---------------------------------------------------------------------------------------

Size Win32Backend::DefaultClientSize() const {
  return {640, 400};
}

void Win32Backend::WindowCreated(WindowHandle window, const CreateParams& params) {
  auto record = std::make_unique<NativeWindow>();
  record->handle = window;
  const Size picture{GetSystemMetrics(SM_CXVIRTUALSCREEN) + kPictureMargin,
                     GetSystemMetrics(SM_CYVIRTUALSCREEN) + kPictureMargin};
  if (record->picture.Make(picture)) {
    const RECT all{0, 0, picture.width, picture.height};
    ::FillRect(record->picture.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  NativeWindow& added = *record;
  windows_[window] = std::move(record);
  const std::wstring className = Utf8ToWide(platform_->Windows().GetClassName(window));
  // Position and size are the system's defaults; the program moves the window itself.
  added.hwnd =
      CreateWindowExW(0, className.c_str(), Cp932ToWide(params.title).c_str(), params.style,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                      Instance(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)));
  if (added.hwnd == nullptr) return;
  // The window system's scroll bars start hidden (a range of 0 to 0).
  ShowScrollBar(added.hwnd, SB_BOTH, FALSE);
  DeliverKept();
}

void Win32Backend::WindowDestroyed(WindowHandle window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (caretWindow_ == window) {
    DestroyCaret();
    caretWindow_ = 0;
    caretShown_ = false;
  }
  const HWND hwnd = found->second->hwnd;
  found->second->picture.Release();
  windows_.erase(found);
  if (hwnd != nullptr) DestroyWindow(hwnd);
  // What the window still had to say is of no use now.
  std::erase_if(kept_, [&](const KeptEvent& event) { return event.window == window; });
}

Rect Win32Backend::AdjustWindowRect(Rect client, std::uint32_t style) const {
  RECT rect = ToRect(client);
  // The scroll bars are not counted: the frame is the caption and the border.
  AdjustWindowRectEx(&rect, style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, 0);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Backend::MoveWindow(WindowHandle window, Rect windowRect) {
  NativeWindow* record = Find(window);
  if (record == nullptr || record->hwnd == nullptr) return;
  SetWindowPos(record->hwnd, nullptr, windowRect.left, windowRect.top, windowRect.Width(),
               windowRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  DeliverKept();
}

void Win32Backend::ShowWindow(WindowHandle window, ShowState state) {
  NativeWindow* record = Find(window);
  if (record == nullptr || record->hwnd == nullptr) return;
  int command = SW_SHOWNORMAL;
  switch (state) {
    case ShowState::Hide: command = SW_HIDE; break;
    case ShowState::Normal: command = SW_SHOWNORMAL; break;
    case ShowState::Minimized: command = SW_SHOWMINIMIZED; break;
    case ShowState::Maximized: command = SW_SHOWMAXIMIZED; break;
    case ShowState::Default: command = SW_SHOWDEFAULT; break;
  }
  ::ShowWindow(record->hwnd, command);
  DeliverKept();
}

ShowState Win32Backend::StartupShowState() const {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0) return ShowState::Default;
  switch (startup.wShowWindow) {
    case SW_HIDE: return ShowState::Hide;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: return ShowState::Minimized;
    case SW_SHOWMAXIMIZED: return ShowState::Maximized;
    case SW_SHOWDEFAULT: return ShowState::Default;
    default: return ShowState::Normal;
  }
}

void Win32Backend::TitleChanged(WindowHandle window, std::string_view title) {
  if (NativeWindow* record = Find(window)) {
    SetWindowTextW(record->hwnd, Cp932ToWide(title).c_str());
  }
}

void Win32Backend::ScrollBarChanged(WindowHandle window, ScrollBar bar,
                                    const ScrollBarState& state) {
  NativeWindow* record = Find(window);
  if (record == nullptr) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  // A range of 0 to 0 hides the bar.
  info.nMin = state.Shown() ? state.min : 0;
  info.nMax = state.Shown() ? state.max : 0;
  info.nPos = state.pos;
  SetScrollInfo(record->hwnd, bar == ScrollBar::Vertical ? SB_VERT : SB_HORZ, &info, TRUE);
}

void Win32Backend::FrameChanged(WindowHandle window) {
  if (NativeWindow* record = Find(window)) {
    RedrawWindow(record->hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
}

void Win32Backend::OpenSystemMenu(WindowHandle window, std::optional<Point> at) {
  heldForMenu_ = false;
  NativeWindow* record = Find(window);
  if (record == nullptr || record->hwnd == nullptr || menuOpen_) return;
  const HWND hwnd = record->hwnd;
  SyncSystemMenu(*record);
  POINT place{0, 0};
  if (at) {
    place = {at->x, at->y};
    ClientToScreen(hwnd, &place);
  } else {
    // Under the left end of the caption, where the system opens it from the keyboard.
    RECT whole{};
    GetWindowRect(hwnd, &whole);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    place = {whole.left, client.y};
  }
  menuOpen_ = true;
  const UINT command = [&] {
    // The menu's own loop runs the system's code on this thread.
    const SystemFloatFlags system;
    return static_cast<UINT>(TrackPopupMenu(
        GetSystemMenu(hwnd, FALSE),
        TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RIGHTBUTTON, place.x,
        place.y, 0, hwnd, nullptr));
  }();
  menuOpen_ = false;
  if (command != 0 && Find(window) != nullptr) {
    if (IsPlatformCommand(command)) {
      KeptEvent chosen;
      chosen.kind = KeptEvent::Kind::SysCommand;
      chosen.window = window;
      chosen.code = command < 0xF000 ? command : command & 0xFFF0;
      Keep(chosen);
    } else {
      // Moving and sizing are the system's own loops, run by its default processing.
      PostMessageW(hwnd, WM_SYSCOMMAND, command, 0);
    }
  }
  DeliverKept();
}

// The system's own loop of the system menu, opened from the frame (the caption's icon, a right
// click on the caption): the menu gets the program's items before it opens, and is not made
// again while it is open.
std::intptr_t Win32Backend::SystemMenuLoop(NativeWindow* record, void* handle,
                                           std::uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
  const auto hwnd = static_cast<HWND>(handle);
  if (record == nullptr || menuOpen_) return DefWindowProcW(hwnd, message, wParam, lParam);
  SyncSystemMenu(*record);
  menuOpen_ = true;
  const std::intptr_t result = DefWindowProcW(hwnd, message, wParam, lParam);
  menuOpen_ = false;
  return result;
}

// The system menu shows the system's own items and, after them, the program's items of the
// window system's menu (those below the system's command numbers), with their submenus.
void Win32Backend::SyncSystemMenu(NativeWindow& window) {
  GetSystemMenu(window.hwnd, TRUE);
  const HMENU menu = GetSystemMenu(window.hwnd, FALSE);
  if (menu == nullptr) return;
  const auto append = [&](HMENU to, const MenuItem& item, auto& self) -> void {
    if (item.separator) {
      AppendMenuW(to, MF_SEPARATOR, item.command, nullptr);
      return;
    }
    const UINT grayed = item.grayed ? MF_GRAYED : 0;
    if (item.submenu.empty()) {
      AppendMenuW(to, MF_STRING | grayed, item.command, Cp932ToWide(item.text).c_str());
      return;
    }
    // The item is made with its command number first and then turned into its submenu, so the
    // number stays the item's.
    const HMENU submenu = CreatePopupMenu();
    for (const MenuItem& inner : item.submenu) self(submenu, inner, self);
    AppendMenuW(to, MF_STRING | grayed, item.command, L"");
    ModifyMenuW(to, item.command, MF_BYCOMMAND | MF_POPUP | grayed,
                reinterpret_cast<UINT_PTR>(submenu), Cp932ToWide(item.text).c_str());
  };
  for (const MenuItem& item : platform_->Frame().SystemMenu(window.handle).items) {
    if (item.command >= 0xF000 && !item.separator) continue;
    if (item.separator && item.command == 0) continue;
    append(menu, item, append);
  }
}

}  // namespace tavorix::platform::win32

extern "C" LRESULT CALLBACK Q7R2WindowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
  using tavorix::platform::win32::Win32Backend;
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  const auto window = static_cast<tavorix::platform::WindowHandle>(
      static_cast<std::uintptr_t>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
  Win32Backend* backend = Win32Backend::Installed();
  if (backend == nullptr || window == 0 || message == WM_NCCREATE || message == WM_NCDESTROY) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return backend->HandleNativeMessage(window, hwnd, message, wParam, lParam);
}
