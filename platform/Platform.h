// The platform layer: a small window system of our own, shaped like the one the program expects.
//
// `Platform` is the window system proper: one message queue for the program's single thread,
// window classes and windows with their procedures, painting and invalid areas, scroll bars, the
// system menu, focus, the caret, the clipboard, message boxes, the help viewer, the per-user
// settings store, library loading and the executable's path. Everything that needs a real display
// or terminal is asked of a `Backend` (platform/Backend.h); backends translate their native events
// into messages through the `Native...` entry points below and never call the runtime themselves.
//
// Pixels are the backend's: in the terminal and headless backends one cell is one pixel.
// All text handed to or from the platform is code page 932 bytes; only backends convert.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

namespace tavorix::platform {

class Backend;

using WindowHandle = std::uint32_t;   // 0: no window
using SurfaceHandle = std::uint32_t;  // 0: no surface
using FontHandle = std::uint32_t;     // 0: no font
using LibraryHandle = void*;          // nullptr: not loaded

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

enum class MessageKind : std::uint16_t {
  Create,            // lParam: const CreateParams*; result -1 refuses the creation
  Destroy,
  Close,             // wParam: 0 the user closes the window, 1 the program's shut-down closes it
  QueryEndSession,
  Size,              // wParam: SizeKind; lParam: MakeLong(client width, client height)
  GetMinMaxInfo,     // lParam: MinMaxInfo*
  Activate,          // wParam: 0 deactivated, 1 activated
  SetFocus,
  KillFocus,
  Paint,
  EraseBackground,   // wParam: the Canvas::id of the window canvas; GetUpdateRect gives the area
  SetFont,           // wParam: FontHandle; lParam: non-zero asks for a redraw
  GetFont,           // result: FontHandle
  HScroll,           // wParam: MakeLong(ScrollRequest, thumb position)
  VScroll,
  Copy,
  SysCommand,        // wParam: command number (SysCommandClose for the close item)
  KeyDown,           // wParam: VirtualKey
  KeyUp,
  SysKeyDown,        // a key pressed with Alt, and F10
  SysKeyUp,
  Character,         // wParam: one byte of code page 932 text (a double-byte character is two)
  Help,
  Compacting,
  MouseMove,         // lParam: MakeLong(x, y) in client pixels
  LButtonDown,
  LButtonUp,
  LButtonDoubleClick,
  RButtonDown,
  RButtonUp,
  RButtonDoubleClick,
  Cut,
  Paste,
  Clear,
  Undo,
  Command,
  InitMenuPopup,
  SettingChange,
  DeviceModeChange,
  Quit,              // wParam: the quit code
};

struct Message {
  WindowHandle window = 0;
  MessageKind kind = MessageKind::Quit;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

constexpr std::intptr_t MakeLong(std::int32_t low, std::int32_t high) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(low & 0xFFFF));
}
constexpr std::uint16_t LowWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t HighWord(std::uintptr_t v) {
  return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}

using WindowProcedure = std::intptr_t (*)(WindowHandle, MessageKind, std::uintptr_t wParam,
                                          std::intptr_t lParam);

// Virtual keys, with the values the keyboard layer of the program's home platform gives them.
enum VirtualKey : std::uint16_t {
  kKeyBack = 0x08,
  kKeyTab = 0x09,
  kKeyClear = 0x0C,
  kKeyReturn = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyMenu = 0x12,  // Alt
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPrior = 0x21,
  kKeyNext = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyExecute = 0x2B,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyF1 = 0x70,
  kKeyF10 = 0x79,
  kKeyF12 = 0x7B,
};

enum class SizeKind : std::uint16_t { Restored = 0, Minimized = 1, Maximized = 2 };

enum class ScrollRequest : std::uint16_t {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7,
  EndScroll = 8,
};

enum class ScrollBar : std::uint8_t { Horizontal = 0, Vertical = 1 };

enum class ShowState : std::uint8_t { Hide, Normal, Minimized, Maximized, Default };

// Window styles: the overlapped frame with caption, system menu and sizing border, and the two
// scroll bars.
enum WindowStyle : std::uint32_t {
  kStyleOverlappedWindow = 0x00CF0000,
  kStyleVScroll = 0x00200000,
  kStyleHScroll = 0x00100000,
};

// Class styles.
enum ClassStyle : std::uint32_t { kClassDoubleClicks = 0x0008 };

constexpr std::uint32_t kSysCommandSize = 0xF000;
constexpr std::uint32_t kSysCommandMove = 0xF010;
constexpr std::uint32_t kSysCommandMinimize = 0xF020;
constexpr std::uint32_t kSysCommandMaximize = 0xF030;
constexpr std::uint32_t kSysCommandClose = 0xF060;
constexpr std::uint32_t kSysCommandRestore = 0xF120;

struct WindowClass {
  std::string name;
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  Rgb background;  // the class brush, used by the default erase
};

struct CreateParams {
  std::string title;  // code page 932
  std::uint32_t style = 0;
  void* userData = nullptr;
};

struct MinMaxInfo {
  Size maxTrackSize;
  Size minTrackSize;
};

struct ScrollBarState {
  std::int32_t min = 0, max = 0, pos = 0;
  bool Shown() const { return max > min; }
};

struct MenuItem {
  std::uint32_t command = 0;
  std::string text;  // code page 932; empty for a separator
  bool separator = false;
  bool grayed = false;
  std::vector<MenuItem> submenu;  // not empty: the item opens this submenu
};

struct Menu {
  std::vector<MenuItem> items;
};

// Where drawing goes: the client area of a window, or an off-screen surface.
struct Canvas {
  enum class Kind : std::uint8_t { Window, Surface };
  Kind kind = Kind::Window;
  std::uint32_t id = 0;  // WindowHandle or SurfaceHandle
  bool operator==(const Canvas&) const = default;
};

struct PaintContext {
  Canvas canvas;
  Rect updateArea;  // client pixels that need painting
};

struct CaretState {
  WindowHandle owner = 0;  // 0: no caret exists
  Size size;
  Point position;          // client pixels
  bool visible = false;
};

enum class MessageIcon : std::uint8_t { None, Stop, Exclamation, Information };
enum class MessageButtons : std::uint8_t { Ok, OkHelp };
enum class MessageBoxResult : std::uint8_t { Ok, Help };

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::string title;  // code page 932
  std::string text;   // code page 932
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

class Platform {
 public:
  explicit Platform(std::unique_ptr<Backend> backend);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Backend& GetBackend() { return *backend_; }

  // --- Message queue -------------------------------------------------------------------------
  // Looks at the queue without waiting. With `remove` the message is taken. Pending native events
  // are gathered first (Backend::PollEvents). When no message is posted, a quit request comes
  // next, then a Paint for a window with an invalid area.
  bool PeekMessage(Message& out, bool remove);
  // Takes the next message, waiting for one. Returns false when it is the quit message.
  bool GetMessage(Message& out);
  // Waits until a message can be taken or `timeoutMs` has passed (-1: no limit), taking nothing.
  // Returns true when a message is there.
  bool WaitMessage(int timeoutMs);
  void PostMessage(const Message& message);
  void PostQuitMessage(std::uintptr_t code);
  // Calls the window's procedure at once; 0 for a window that does not exist.
  std::intptr_t SendMessage(WindowHandle window, MessageKind kind, std::uintptr_t wParam = 0,
                            std::intptr_t lParam = 0);
  std::intptr_t DispatchMessage(const Message& message);
  // The default processing of a message (closing destroys, erasing fills with the class brush, ...).
  std::intptr_t DefaultProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                 std::intptr_t lParam);
  // The state of a key as of the messages taken so far.
  bool IsKeyDown(std::uint16_t virtualKey) const;

  // --- Windows ---------------------------------------------------------------------------------
  bool RegisterClass(const WindowClass& windowClass);
  // Creates a top-level window, hidden, with the backend's default client size; sends Create
  // before returning. 0 when the class is unknown or the procedure refused the creation (a
  // refused window gets no Destroy).
  WindowHandle CreateWindow(std::string_view className, const CreateParams& params);
  // Sends KillFocus when the window has the focus, then Destroy; its caret goes with it.
  void DestroyWindow(WindowHandle window);
  // Destroys every window still open, the newest first.
  void DestroyAllWindows();
  bool IsWindow(WindowHandle window) const;
  void SetUserData(WindowHandle window, void* data);
  void* GetUserData(WindowHandle window) const;
  std::uint32_t GetStyle(WindowHandle window) const;
  // The style of the window's class (ClassStyle bits); 0 for no window.
  std::uint32_t GetClassStyle(WindowHandle window) const;
  void SetTitle(WindowHandle window, std::string_view title);
  std::string GetTitle(WindowHandle window) const;
  // The window rectangle whose client area is `client` for this style (frame and caption added).
  Rect AdjustWindowRect(Rect client, std::uint32_t style) const;
  Rect GetWindowRect(WindowHandle window) const;
  Rect GetClientRect(WindowHandle window) const;
  // Moves and sizes the window; the backend answers with a Size message.
  void MoveWindow(WindowHandle window, Rect windowRect, bool repaint);
  // Showing a window activates it (Activate, and the default processing gives it the focus);
  // hiding or minimising the active window deactivates it and takes the focus away.
  void ShowWindow(WindowHandle window, ShowState state);
  bool IsMinimized(WindowHandle window) const;
  bool IsEnabled(WindowHandle window) const;
  void EnableWindow(WindowHandle window, bool enable);
  // Sends KillFocus to the window that loses the focus, then SetFocus to the one that gains it.
  void SetFocus(WindowHandle window);
  WindowHandle GetFocus() const;
  WindowHandle GetActiveWindow() const;
  // The show state the user asked for when starting the program.
  ShowState StartupShowState() const;

  // --- Painting --------------------------------------------------------------------------------
  // Adds `area` (nullptr: the whole client area) to the window's invalid area.
  void InvalidateRect(WindowHandle window, const Rect* area, bool erase);
  // Sends Paint at once when the window has an invalid area.
  void UpdateWindow(WindowHandle window);
  // Frame, background and contents redrawn at once.
  void RedrawWindow(WindowHandle window);
  // Starts painting: sends EraseBackground first when an erase was asked for, validates the area.
  PaintContext BeginPaint(WindowHandle window);
  void EndPaint(WindowHandle window, const PaintContext& context);
  // The area that the next paint will cover (empty when none).
  Rect GetUpdateRect(WindowHandle window) const;
  // A canvas for drawing into the client area now, outside painting.
  Canvas GetWindowCanvas(WindowHandle window) const;

  // --- Drawing (in backend pixels) -------------------------------------------------------------
  FontHandle SystemFixedFont();
  Size TextExtent(FontHandle font, std::string_view bytes);
  // Draws the bytes as one piece of text at x, y; opaque fills the text's cells with `fill`.
  // Returns the drawn width in pixels.
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque);
  void FillRect(Canvas canvas, Rect area, Rgb color);
  // 0 when the surface cannot be made.
  SurfaceHandle CreateSurface(Size size);
  void DestroySurface(SurfaceHandle surface);
  Size SurfaceSize(SurfaceHandle surface) const;
  // Copies `area.Width()` × `area.Height()` pixels from `source` at `sourceOrigin` to `area`.
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin);
  // Moves the pixels of `area` of the client area by dx, dy, within `area`; the uncovered pixels
  // keep what they showed until the caller draws them.
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy);
  Rgb NearestColor(Rgb color);

  // --- Scroll bars and the system menu ---------------------------------------------------------
  void SetScrollRange(WindowHandle window, ScrollBar bar, std::int32_t min, std::int32_t max);
  void SetScrollPos(WindowHandle window, ScrollBar bar, std::int32_t pos);
  ScrollBarState GetScrollBar(WindowHandle window, ScrollBar bar) const;
  // The window's system menu; the backend reads it when the user opens the menu.
  Menu& SystemMenu(WindowHandle window);

  // --- Caret (one per thread) ------------------------------------------------------------------
  void CreateCaret(WindowHandle window, Size size);
  void DestroyCaret();
  void SetCaretPos(Point position);
  void ShowCaret(WindowHandle window);
  void HideCaret(WindowHandle window);
  const CaretState& Caret() const { return caret_; }

  // --- Bell, clipboard, message boxes, help --------------------------------------------------
  void Beep();
  // Storage for clipboard text; nothing when it cannot be had.
  std::optional<std::string> AllocateClipboardText(std::size_t bytes);
  bool OpenClipboard(WindowHandle owner);
  void EmptyClipboard();
  void SetClipboardText(std::string bytes);       // code page 932, no terminating zero
  void SetClipboardPicture(SurfaceHandle picture);  // the clipboard owns the surface afterwards
  // False where the clipboard holds text only, as a terminal's does.
  bool ClipboardTakesPictures() const;
  void CloseClipboard();
  // Shows a modal box; the Help button sends Help to the owner and the box stays.
  MessageBoxResult MessageBox(const MessageBoxRequest& request);
  // Opens the help file at the topic `context` on behalf of `owner`; false when it cannot.
  bool ShowHelp(WindowHandle owner, const std::string& helpFile, std::uint32_t context);
  void CloseHelp(WindowHandle owner, const std::string& helpFile);

  // --- Input method ----------------------------------------------------------------------------
  bool HasInputMethod() const;
  // Places the input method's conversion window at a point of the client area.
  void PlaceConversionWindow(WindowHandle window, Point position);

  // --- Entry points for backends: native events become messages --------------------------------
  void NativeCharacter(WindowHandle window, std::uint8_t byte);
  void NativeKey(WindowHandle window, std::uint16_t virtualKey, bool down, bool system);
  void NativeResize(WindowHandle window, Size client, SizeKind kind);
  void NativeFocus(WindowHandle window, bool gained);
  void NativeActivate(WindowHandle window, bool active);
  void NativeClose(WindowHandle window);
  void NativeScroll(WindowHandle window, ScrollBar bar, ScrollRequest request, std::int32_t pos);
  void NativeMouse(WindowHandle window, MessageKind kind, Point position);
  void NativeSysCommand(WindowHandle window, std::uint32_t command);
  void NativeHelp(WindowHandle window);
  // The backend lost pixels of the client area (uncovered, restored): they are to be painted.
  void NativeExpose(WindowHandle window, Rect area);

 private:
  struct WindowRecord;
  WindowRecord* Find(WindowHandle window);
  const WindowRecord* Find(WindowHandle window) const;

  std::unique_ptr<Backend> backend_;
  std::vector<WindowClass> classes_;
  std::vector<std::unique_ptr<WindowRecord>> windows_;
  std::deque<Message> queue_;
  std::optional<std::uintptr_t> quitCode_;
  WindowHandle nextWindow_ = 1;
  WindowHandle focus_ = 0;
  CaretState caret_;
  std::vector<std::uint16_t> keysDown_;
  bool clipboardOpen_ = false;
  WindowHandle active_ = 0;
  std::vector<std::pair<SurfaceHandle, Size>> surfaces_;
  SurfaceHandle nextSurface_ = 1;
};

// The process's platform, installed once at start-up (or by a test fixture). A platform that is
// removed or replaced destroys the windows it still has first, while it is still the installed
// one, so that each window's procedure releases what it keeps for its window.
Platform& ThePlatform();
bool HasPlatform();
void InstallPlatform(std::unique_ptr<Platform> platform);
void RemovePlatform();

// Outside the window system proper but reached through this layer as well.

// The per-user settings store: values kept under a key path such as "Software\...\Env", in a file
// under the user's configuration directory ($XDG_CONFIG_HOME or ~/.config). Bytes as stored.
std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName);
bool WriteUserSetting(std::string_view keyPath, std::string_view valueName, std::string_view value);

// Library loading. `path` is a file name in the locale's character set.
LibraryHandle LoadLibrary(const std::string& path);
void* FindFunction(LibraryHandle library, const char* name);
void FreeLibrary(LibraryHandle library);

// The executable's full path, in the locale's character set.
std::string ExecutablePath();

}  // namespace tavorix::platform
