#include "platform/Platform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/Backend.h"

namespace tavorix::platform {

struct Platform::WindowRecord {
  WindowHandle handle = 0;
  WindowProcedure procedure = nullptr;
  Rgb background;
  std::uint32_t classStyle = 0;
  std::uint32_t style = 0;
  std::string title;
  void* userData = nullptr;
  Rect windowRect;
  Size client;
  ShowState show = ShowState::Hide;
  bool minimized = false;
  bool enabled = true;
  bool destroying = false;
  Rect invalid;
  bool erase = false;
  ScrollBarState bars[2];
  Menu systemMenu;
};

namespace {

constexpr std::uint16_t kKeyF4 = 0x73;
// Track sizes that no window reaches; a window procedure lowers them on GetMinMaxInfo.
constexpr std::int32_t kLargestTrackSize = 32767;

// The items every window's system menu starts with, texts in code page 932.
Menu StandardSystemMenu() {
  Menu menu;
  menu.items.push_back({kSysCommandRestore,
                        "\x8c\xb3\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xc9\x96\xdf\x82\xb7\x28\x26"
                        "\x52\x29",
                        false,
                        false,
                        {}});
  menu.items.push_back({kSysCommandMove, "\x88\xda\x93\xae\x28\x26\x4d\x29", false, false, {}});
  menu.items.push_back({kSysCommandSize,
                        "\x83\x54\x83\x43\x83\x59\x95\xcf\x8d\x58\x28\x26\x53\x29",
                        false,
                        false,
                        {}});
  menu.items.push_back(
      {kSysCommandMinimize, "\x8d\xc5\x8f\xac\x89\xbb\x28\x26\x4e\x29", false, false, {}});
  menu.items.push_back(
      {kSysCommandMaximize, "\x8d\xc5\x91\xe5\x89\xbb\x28\x26\x58\x29", false, false, {}});
  menu.items.push_back({0, "", true, false, {}});
  menu.items.push_back(
      {kSysCommandClose, "\x95\xc2\x82\xb6\x82\xe9\x28\x26\x43\x29", false, false, {}});
  return menu;
}

bool IsMouseMessage(MessageKind kind) {
  switch (kind) {
    case MessageKind::MouseMove:
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
    case MessageKind::LButtonDoubleClick:
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
    case MessageKind::RButtonDoubleClick: return true;
    default: return false;
  }
}

// Constant-initialised, so that reaching the platform, which every layer does all the time, needs
// no guard.
constinit std::unique_ptr<Platform> installedPlatform;

std::unique_ptr<Platform>& InstalledPlatform() {
  return installedPlatform;
}

}  // namespace

Platform::Platform(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  backend_->Attach(*this);
}

Platform::~Platform() = default;

Platform::WindowRecord* Platform::Find(WindowHandle window) {
  for (auto& record : windows_) {
    if (record->handle == window) return record.get();
  }
  return nullptr;
}

const Platform::WindowRecord* Platform::Find(WindowHandle window) const {
  for (const auto& record : windows_) {
    if (record->handle == window) return record.get();
  }
  return nullptr;
}

// --- Message queue ---------------------------------------------------------------------------

bool Platform::PeekMessage(Message& out, bool remove) {
  backend_->PollEvents();
  if (!queue_.empty()) {
    out = queue_.front();
    if (remove) {
      queue_.pop_front();
      switch (out.kind) {
        case MessageKind::KeyDown:
        case MessageKind::SysKeyDown:
          if (!IsKeyDown(static_cast<std::uint16_t>(out.wParam))) {
            keysDown_.push_back(static_cast<std::uint16_t>(out.wParam));
          }
          break;
        case MessageKind::KeyUp:
        case MessageKind::SysKeyUp:
          std::erase(keysDown_, static_cast<std::uint16_t>(out.wParam));
          break;
        default: break;
      }
    }
    return true;
  }
  if (quitCode_) {
    out = Message{0, MessageKind::Quit, *quitCode_, 0};
    if (remove) quitCode_.reset();
    return true;
  }
  for (const auto& record : windows_) {
    if (!record->invalid.IsEmpty() && record->show != ShowState::Hide && !record->minimized) {
      out = Message{record->handle, MessageKind::Paint, 0, 0};
      return true;
    }
  }
  return false;
}

bool Platform::GetMessage(Message& out) {
  while (!PeekMessage(out, true)) {
    if (!backend_->WaitEvents(Deadline::Never()) && !PeekMessage(out, true)) {
      // No event can ever come again: the program is told to end instead of waiting for ever.
      out = Message{0, MessageKind::Quit, 0, 0};
      return false;
    }
  }
  return out.kind != MessageKind::Quit;
}

bool Platform::WaitMessage(int timeoutMs) {
  const Deadline deadline = Deadline::After(timeoutMs);
  Message message;
  while (!PeekMessage(message, false)) {
    if (!backend_->WaitEvents(deadline)) return PeekMessage(message, false);
  }
  return true;
}

void Platform::PostMessage(const Message& message) {
  queue_.push_back(message);
}

void Platform::PostQuitMessage(std::uintptr_t code) {
  quitCode_ = code;
}

std::intptr_t Platform::SendMessage(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  WindowRecord* record = Find(window);
  if (record == nullptr || record->procedure == nullptr) return 0;
  return record->procedure(window, kind, wParam, lParam);
}

std::intptr_t Platform::DispatchMessage(const Message& message) {
  const std::intptr_t result =
      SendMessage(message.window, message.kind, message.wParam, message.lParam);
  // A paint that the procedure left unanswered validates the window, so the queue never spins.
  if (message.kind == MessageKind::Paint) {
    if (WindowRecord* record = Find(message.window)) {
      record->invalid = {};
      record->erase = false;
    }
  }
  return result;
}

std::intptr_t Platform::DefaultProcedure(WindowHandle window, MessageKind kind,
                                         std::uintptr_t wParam, std::intptr_t /*lParam*/) {
  switch (kind) {
    case MessageKind::Close: DestroyWindow(window); return 0;
    case MessageKind::QueryEndSession: return 1;
    case MessageKind::Activate:
      if (wParam != 0) SetFocus(window);
      return 0;
    case MessageKind::Paint: EndPaint(window, BeginPaint(window)); return 0;
    case MessageKind::EraseBackground:
      if (const WindowRecord* record = Find(window)) {
        FillRect(GetWindowCanvas(window), GetUpdateRect(window), record->background);
        return 1;
      }
      return 0;
    case MessageKind::SysKeyDown:
      if (wParam == kKeyF4) PostMessage({window, MessageKind::SysCommand, kSysCommandClose, 0});
      return 0;
    case MessageKind::SysCommand:
      switch (wParam & 0xFFF0) {
        case kSysCommandClose: PostMessage({window, MessageKind::Close, 0, 0}); break;
        case kSysCommandMinimize: ShowWindow(window, ShowState::Minimized); break;
        case kSysCommandMaximize: ShowWindow(window, ShowState::Maximized); break;
        case kSysCommandRestore: ShowWindow(window, ShowState::Normal); break;
        default: break;
      }
      return 0;
    default: return 0;
  }
}

bool Platform::IsKeyDown(std::uint16_t virtualKey) const {
  return std::find(keysDown_.begin(), keysDown_.end(), virtualKey) != keysDown_.end();
}

// --- Windows ---------------------------------------------------------------------------------

bool Platform::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.procedure == nullptr || windowClass.name.empty()) return false;
  for (const auto& known : classes_) {
    if (known.name == windowClass.name) return false;
  }
  classes_.push_back(windowClass);
  return true;
}

WindowHandle Platform::CreateWindow(std::string_view className, const CreateParams& params) {
  const auto found = std::find_if(classes_.begin(), classes_.end(),
                                  [&](const WindowClass& c) { return c.name == className; });
  if (found == classes_.end()) return 0;
  auto record = std::make_unique<WindowRecord>();
  record->handle = nextWindow_++;
  record->procedure = found->procedure;
  record->background = found->background;
  record->classStyle = found->style;
  record->style = params.style;
  record->title = params.title;
  record->userData = params.userData;
  record->client = backend_->DefaultClientSize();
  record->windowRect =
      backend_->AdjustWindowRect({0, 0, record->client.width, record->client.height}, params.style);
  record->windowRect = {0, 0, record->windowRect.Width(), record->windowRect.Height()};
  record->systemMenu = StandardSystemMenu();
  const WindowHandle handle = record->handle;
  windows_.push_back(std::move(record));
  backend_->WindowCreated(handle, params);
  if (SendMessage(handle, MessageKind::Create, 0, reinterpret_cast<std::intptr_t>(&params)) == -1) {
    std::erase_if(windows_, [&](const auto& r) { return r->handle == handle; });
    backend_->WindowDestroyed(handle);
    return 0;
  }
  return handle;
}

void Platform::DestroyWindow(WindowHandle window) {
  WindowRecord* record = Find(window);
  if (record == nullptr || record->destroying) return;
  record->destroying = true;
  if (active_ == window) active_ = 0;
  if (focus_ == window) SetFocus(0);
  if (caret_.owner == window) DestroyCaret();
  SendMessage(window, MessageKind::Destroy);
  std::erase_if(windows_, [&](const auto& r) { return r->handle == window; });
  backend_->WindowDestroyed(window);
}

void Platform::DestroyAllWindows() {
  std::vector<WindowHandle> open;
  for (const auto& record : windows_) open.push_back(record->handle);
  for (auto window = open.rbegin(); window != open.rend(); ++window) DestroyWindow(*window);
}

bool Platform::IsWindow(WindowHandle window) const {
  return Find(window) != nullptr;
}

void Platform::SetUserData(WindowHandle window, void* data) {
  if (WindowRecord* record = Find(window)) record->userData = data;
}

void* Platform::GetUserData(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? record->userData : nullptr;
}

std::uint32_t Platform::GetStyle(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? record->style : 0;
}

void Platform::SetTitle(WindowHandle window, std::string_view title) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  record->title = title;
  backend_->TitleChanged(window, title);
}

std::string Platform::GetTitle(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? record->title : std::string();
}

Rect Platform::AdjustWindowRect(Rect client, std::uint32_t style) const {
  return backend_->AdjustWindowRect(client, style);
}

Rect Platform::GetWindowRect(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? record->windowRect : Rect{};
}

Rect Platform::GetClientRect(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? Rect{0, 0, record->client.width, record->client.height} : Rect{};
}

void Platform::MoveWindow(WindowHandle window, Rect windowRect, bool repaint) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  record->windowRect = windowRect;
  backend_->MoveWindow(window, windowRect);
  if (repaint) InvalidateRect(window, nullptr, true);
}

void Platform::ShowWindow(WindowHandle window, ShowState state) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  const bool wasShown = record->show != ShowState::Hide && !record->minimized;
  record->show = state;
  record->minimized = state == ShowState::Minimized;
  backend_->ShowWindow(window, state);
  record = Find(window);
  if (record == nullptr) return;
  const bool shown = state != ShowState::Hide && state != ShowState::Minimized;
  if (shown && !wasShown) InvalidateRect(window, nullptr, true);
  if (shown && active_ != window) {
    const WindowHandle previous = active_;
    active_ = window;
    if (previous != 0) SendMessage(previous, MessageKind::Activate, 0);
    SendMessage(window, MessageKind::Activate, 1);
  } else if (!shown && active_ == window) {
    active_ = 0;
    SendMessage(window, MessageKind::Activate, 0);
    if (focus_ == window) SetFocus(0);
  }
}

bool Platform::IsMinimized(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record != nullptr && record->minimized;
}

bool Platform::IsEnabled(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record != nullptr && record->enabled;
}

std::uint32_t Platform::GetClassStyle(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record != nullptr ? record->classStyle : 0;
}

void Platform::EnableWindow(WindowHandle window, bool enable) {
  if (WindowRecord* record = Find(window)) record->enabled = enable;
}

void Platform::SetFocus(WindowHandle window) {
  if (window != 0 && !IsWindow(window)) return;
  if (focus_ == window) return;
  const WindowHandle previous = focus_;
  focus_ = window;
  if (previous != 0) SendMessage(previous, MessageKind::KillFocus, window);
  if (window != 0 && focus_ == window) SendMessage(window, MessageKind::SetFocus, previous);
}

WindowHandle Platform::GetFocus() const {
  return focus_;
}

WindowHandle Platform::GetActiveWindow() const {
  return active_;
}

ShowState Platform::StartupShowState() const {
  return backend_->StartupShowState();
}

// --- Painting --------------------------------------------------------------------------------

void Platform::InvalidateRect(WindowHandle window, const Rect* area, bool erase) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  const Rect client{0, 0, record->client.width, record->client.height};
  const Rect added = area ? Intersect(*area, client) : client;
  if (added.IsEmpty()) return;
  record->invalid = Union(record->invalid, added);
  record->erase = record->erase || erase;
}

void Platform::UpdateWindow(WindowHandle window) {
  const WindowRecord* record = Find(window);
  if (record == nullptr || record->invalid.IsEmpty() || record->show == ShowState::Hide ||
      record->minimized) {
    return;
  }
  DispatchMessage({window, MessageKind::Paint, 0, 0});
}

void Platform::RedrawWindow(WindowHandle window) {
  if (!IsWindow(window)) return;
  backend_->FrameChanged(window);
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
}

PaintContext Platform::BeginPaint(WindowHandle window) {
  PaintContext context{GetWindowCanvas(window), GetUpdateRect(window)};
  WindowRecord* record = Find(window);
  if (record == nullptr) return context;
  if (record->erase) {
    record->erase = false;
    SendMessage(window, MessageKind::EraseBackground, window);
    record = Find(window);
    if (record == nullptr) return context;
  }
  record->invalid = {};
  return context;
}

void Platform::EndPaint(WindowHandle /*window*/, const PaintContext& /*context*/) {}

Rect Platform::GetUpdateRect(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record ? record->invalid : Rect{};
}

Canvas Platform::GetWindowCanvas(WindowHandle window) const {
  return Canvas{Canvas::Kind::Window, window};
}

// --- Drawing ---------------------------------------------------------------------------------

FontHandle Platform::SystemFixedFont() {
  return backend_->SystemFixedFont();
}

Size Platform::TextExtent(FontHandle font, std::string_view bytes) {
  return backend_->TextExtent(font, bytes);
}

std::int32_t Platform::DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes,
                                Rgb glyph, Rgb fill, bool opaque) {
  return backend_->DrawText(canvas, font, at, bytes, glyph, fill, opaque);
}

void Platform::FillRect(Canvas canvas, Rect area, Rgb color) {
  backend_->FillRect(canvas, area, color);
}

SurfaceHandle Platform::CreateSurface(Size size) {
  if (size.width <= 0 || size.height <= 0) return 0;
  const SurfaceHandle surface = nextSurface_++;
  if (!backend_->CreateSurface(surface, size)) return 0;
  surfaces_.emplace_back(surface, size);
  return surface;
}

void Platform::DestroySurface(SurfaceHandle surface) {
  const auto before = surfaces_.size();
  std::erase_if(surfaces_, [&](const auto& s) { return s.first == surface; });
  if (surfaces_.size() != before) backend_->DestroySurface(surface);
}

Size Platform::SurfaceSize(SurfaceHandle surface) const {
  for (const auto& [handle, size] : surfaces_) {
    if (handle == surface) return size;
  }
  return {};
}

void Platform::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  backend_->CopyPixels(destination, area, source, sourceOrigin);
}

void Platform::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) {
  backend_->ScrollPixels(window, area, dx, dy);
}

Rgb Platform::NearestColor(Rgb color) {
  return backend_->NearestColor(color);
}

// --- Scroll bars and the system menu ---------------------------------------------------------

void Platform::SetScrollRange(WindowHandle window, ScrollBar bar, std::int32_t min,
                              std::int32_t max) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  ScrollBarState& state = record->bars[static_cast<int>(bar)];
  state.min = min;
  state.max = std::max(min, max);
  state.pos = std::clamp(state.pos, state.min, state.max);
  backend_->ScrollBarChanged(window, bar, state);
}

void Platform::SetScrollPos(WindowHandle window, ScrollBar bar, std::int32_t pos) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  ScrollBarState& state = record->bars[static_cast<int>(bar)];
  state.pos = std::clamp(pos, state.min, state.max);
  backend_->ScrollBarChanged(window, bar, state);
}

ScrollBarState Platform::GetScrollBar(WindowHandle window, ScrollBar bar) const {
  const WindowRecord* record = Find(window);
  return record ? record->bars[static_cast<int>(bar)] : ScrollBarState{};
}

Menu& Platform::SystemMenu(WindowHandle window) {
  if (WindowRecord* record = Find(window)) return record->systemMenu;
  // A window that does not exist has an empty menu; what is put into it is lost.
  static Menu none;
  none = {};
  return none;
}

// --- Caret -----------------------------------------------------------------------------------

void Platform::CreateCaret(WindowHandle window, Size size) {
  if (!IsWindow(window)) return;
  caret_ = CaretState{window, size, {}, false};
  backend_->CaretChanged(caret_);
}

void Platform::DestroyCaret() {
  if (caret_.owner == 0) return;
  caret_ = {};
  backend_->CaretChanged(caret_);
}

void Platform::SetCaretPos(Point position) {
  if (caret_.owner == 0) return;
  caret_.position = position;
  backend_->CaretChanged(caret_);
}

void Platform::ShowCaret(WindowHandle window) {
  if (caret_.owner == 0 || caret_.owner != window || caret_.visible) return;
  caret_.visible = true;
  backend_->CaretChanged(caret_);
}

void Platform::HideCaret(WindowHandle window) {
  if (caret_.owner == 0 || caret_.owner != window || !caret_.visible) return;
  caret_.visible = false;
  backend_->CaretChanged(caret_);
}

// --- Bell, clipboard, message boxes ----------------------------------------------------------

void Platform::Beep() {
  backend_->Beep();
}

std::optional<std::string> Platform::AllocateClipboardText(std::size_t bytes) {
  if (!backend_->AllocationAllowed(bytes)) return std::nullopt;
  return std::string(bytes, '\0');
}

bool Platform::OpenClipboard(WindowHandle owner) {
  if (clipboardOpen_ || !backend_->OpenClipboard(owner)) return false;
  clipboardOpen_ = true;
  return true;
}

void Platform::EmptyClipboard() {
  if (clipboardOpen_) backend_->EmptyClipboard();
}

void Platform::SetClipboardText(std::string bytes) {
  if (clipboardOpen_) backend_->SetClipboardText(std::move(bytes));
}

void Platform::SetClipboardPicture(SurfaceHandle picture) {
  if (SurfaceSize(picture) == Size{}) return;
  if (!clipboardOpen_) {
    DestroySurface(picture);
    return;
  }
  std::erase_if(surfaces_, [&](const auto& s) { return s.first == picture; });
  backend_->SetClipboardPicture(picture);
}

bool Platform::ClipboardTakesPictures() const {
  return backend_->ClipboardTakesPictures();
}

void Platform::CloseClipboard() {
  clipboardOpen_ = false;
}

MessageBoxResult Platform::MessageBox(const MessageBoxRequest& request) {
  while (backend_->MessageBox(request) == MessageBoxResult::Help) {
    SendMessage(request.owner, MessageKind::Help);
  }
  return MessageBoxResult::Ok;
}

// --- Input method ----------------------------------------------------------------------------

bool Platform::HasInputMethod() const {
  return backend_->HasInputMethod();
}

void Platform::PlaceConversionWindow(WindowHandle window, Point position) {
  backend_->PlaceConversionWindow(window, position);
}

// --- Entry points for backends ---------------------------------------------------------------

void Platform::NativeCharacter(WindowHandle window, std::uint8_t byte) {
  if (IsEnabled(window)) PostMessage({window, MessageKind::Character, byte, 0});
}

void Platform::NativeKey(WindowHandle window, std::uint16_t virtualKey, bool down, bool system) {
  if (!IsEnabled(window)) return;
  const MessageKind kind = system ? (down ? MessageKind::SysKeyDown : MessageKind::SysKeyUp)
                                  : (down ? MessageKind::KeyDown : MessageKind::KeyUp);
  PostMessage({window, kind, virtualKey, 0});
}

void Platform::NativeResize(WindowHandle window, Size client, SizeKind kind) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  const Rect frame = backend_->AdjustWindowRect({0, 0, 0, 0}, record->style);
  if (kind != SizeKind::Minimized) {
    MinMaxInfo limits{{kLargestTrackSize, kLargestTrackSize}, {0, 0}};
    SendMessage(window, MessageKind::GetMinMaxInfo, 0, reinterpret_cast<std::intptr_t>(&limits));
    record = Find(window);
    if (record == nullptr) return;
    client.width = std::clamp(client.width + frame.Width(), limits.minTrackSize.width,
                              std::max(limits.minTrackSize.width, limits.maxTrackSize.width)) -
                   frame.Width();
    client.height = std::clamp(client.height + frame.Height(), limits.minTrackSize.height,
                               std::max(limits.minTrackSize.height, limits.maxTrackSize.height)) -
                    frame.Height();
  }
  client.width = std::max(client.width, 0);
  client.height = std::max(client.height, 0);
  record->client = client;
  record->windowRect.right = record->windowRect.left + client.width + frame.Width();
  record->windowRect.bottom = record->windowRect.top + client.height + frame.Height();
  record->minimized = kind == SizeKind::Minimized;
  if (kind == SizeKind::Minimized) {
    record->show = ShowState::Minimized;
  } else if (kind == SizeKind::Maximized) {
    record->show = ShowState::Maximized;
  } else if (record->show != ShowState::Hide) {
    record->show = ShowState::Normal;
  }
  InvalidateRect(window, nullptr, true);
  PostMessage({window, MessageKind::Size, static_cast<std::uintptr_t>(kind),
               MakeLong(client.width, client.height)});
}

void Platform::NativeFocus(WindowHandle window, bool gained) {
  if (!IsWindow(window)) return;
  if (gained && focus_ != window) {
    const WindowHandle previous = focus_;
    focus_ = window;
    if (previous != 0) PostMessage({previous, MessageKind::KillFocus, window, 0});
    PostMessage({window, MessageKind::SetFocus, previous, 0});
  } else if (!gained && focus_ == window) {
    focus_ = 0;
    PostMessage({window, MessageKind::KillFocus, 0, 0});
  }
}

void Platform::NativeActivate(WindowHandle window, bool active) {
  if (!IsWindow(window)) return;
  if (active) {
    active_ = window;
  } else if (active_ == window) {
    active_ = 0;
  }
  PostMessage({window, MessageKind::Activate, active ? 1u : 0u, 0});
}

void Platform::NativeClose(WindowHandle window) {
  if (IsWindow(window)) PostMessage({window, MessageKind::Close, 0, 0});
}

void Platform::NativeScroll(WindowHandle window, ScrollBar bar, ScrollRequest request,
                            std::int32_t pos) {
  if (!IsEnabled(window)) return;
  const MessageKind kind = bar == ScrollBar::Vertical ? MessageKind::VScroll : MessageKind::HScroll;
  PostMessage({window, kind,
               static_cast<std::uintptr_t>(MakeLong(static_cast<std::int32_t>(request), pos)), 0});
}

void Platform::NativeMouse(WindowHandle window, MessageKind kind, Point position) {
  if (!IsMouseMessage(kind) || !IsEnabled(window)) return;
  PostMessage({window, kind, 0, MakeLong(position.x, position.y)});
}

void Platform::NativeSysCommand(WindowHandle window, std::uint32_t command) {
  if (IsEnabled(window)) PostMessage({window, MessageKind::SysCommand, command, 0});
}

void Platform::NativeHelp(WindowHandle window) {
  if (IsEnabled(window)) PostMessage({window, MessageKind::Help, 0, 0});
}

void Platform::NativeExpose(WindowHandle window, Rect area) {
  InvalidateRect(window, &area, true);
}

// --- The installed platform ------------------------------------------------------------------

Platform& ThePlatform() {
  if (!InstalledPlatform()) throw std::logic_error("no platform is installed");
  return *InstalledPlatform();
}

bool HasPlatform() {
  return InstalledPlatform() != nullptr;
}

void InstallPlatform(std::unique_ptr<Platform> platform) {
  RemovePlatform();
  InstalledPlatform() = std::move(platform);
}

void RemovePlatform() {
  if (InstalledPlatform()) InstalledPlatform()->DestroyAllWindows();
  InstalledPlatform().reset();
}

}  // namespace tavorix::platform
