// The Windows backend: the window system's windows as real windows of the Windows API, drawn with
// GDI, with the system's caret, input method, clipboard, message boxes and a help window of the
// program's own.
//
// The class that the program registers ("Q7R2CLASS") becomes a real window class whose window
// procedure is `Q7R2WindowProcedure` (exported from the executable as "$QvMainWndProc"). That
// procedure only turns the system's messages into native events and keeps them; they become the
// window system's messages (through Platform::Native()) when the program's own loop takes them:
// in PollEvents and WaitEvents, or right after a call of the backend that the program made
// (moving, showing, a message box, the system menu). No code of the program runs inside the
// system's callbacks, also not inside the modal loops that the system runs there (moving and
// sizing the window, menus, message boxes).
//
// Everything drawn into a window goes into a picture of the window's client area kept by the
// backend, and from there onto the screen at once. The window procedure paints from that picture
// itself, so the window shows its contents at every moment, also while the system moves or sizes
// it in its own loop, without asking the program.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"

namespace tavorix::platform::win32 {

struct NativeWindow;
struct NativeSurface;
struct NativeFont;
struct KeptEvent;

class Win32Backend : public Backend,
                     public EventBackend,
                     public WindowBackend,
                     public DrawingBackend,
                     public CaretBackend,
                     public ClipboardBackend,
                     public DialogBackend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  EventBackend& Events() override { return *this; }
  WindowBackend& Windows() override { return *this; }
  DrawingBackend& Drawing() override { return *this; }
  CaretBackend& Caret() override { return *this; }
  ClipboardBackend& Clipboard() override { return *this; }
  DialogBackend& Dialogs() override { return *this; }

  // --- Events (Win32Events.cpp) ----------------------------------------------------------------
  void PollEvents() override;
  bool WaitEvents(const Deadline& deadline) override;

  // --- Windows (Win32Windows.cpp) --------------------------------------------------------------
  Size DefaultClientSize() const override;
  bool ClassRegistered(const WindowClass& windowClass) override;
  void WindowCreated(WindowHandle window, const CreateParams& params) override;
  void WindowDestroyed(WindowHandle window) override;
  Rect AdjustWindowRect(Rect client, std::uint32_t style) const override;
  void MoveWindow(WindowHandle window, Rect windowRect) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  ShowState StartupShowState() const override;
  void TitleChanged(WindowHandle window, std::string_view title) override;
  void ScrollBarChanged(WindowHandle window, ScrollBar bar, const ScrollBarState& state) override;
  void FrameChanged(WindowHandle window) override;
  void OpenSystemMenu(WindowHandle window, std::optional<Point> at) override;

  // --- Drawing (Win32Drawing.cpp) --------------------------------------------------------------
  FontHandle SystemFixedFont() override;
  Size TextExtent(FontHandle font, std::string_view bytes) override;
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque) override;
  void FillRect(Canvas canvas, Rect area, Rgb color) override;
  bool CreateSurface(SurfaceHandle surface, Size size) override;
  void DestroySurface(SurfaceHandle surface) override;
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) override;
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  Rgb NearestColor(Rgb color) const override;

  // --- Caret and input method, clipboard, dialogs (Win32Services.cpp) --------------------------
  void CaretChanged(const CaretState& caret) override;
  bool HasInputMethod() const override { return true; }
  void PlaceConversionWindow(WindowHandle window, Point position) override;
  bool OpenClipboard(WindowHandle owner) override;
  void EmptyClipboard() override;
  void SetClipboardText(std::string bytes) override;
  void SetClipboardPicture(SurfaceHandle picture) override;
  void CloseClipboard() override;
  void Beep() override;
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;
  bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) override;
  void CloseHelp(WindowHandle owner, const std::string& file) override;

  // --- For the window procedures (Win32Windows.cpp) --------------------------------------------
  // The native message of a window of ours, kept as an event or answered at once.
  std::intptr_t HandleNativeMessage(WindowHandle window, void* hwnd, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam);
  // The backend made last and not yet gone, for the window procedures; nullptr when none.
  static Win32Backend* Installed();

 private:
  friend struct NativeWindow;

  static void InstallNone();
  NativeWindow* Find(WindowHandle window) const;
  NativeWindow* FindNative(void* hwnd) const;
  void Keep(const KeptEvent& event);
  // Hands the kept events to the window system, oldest first.
  void DeliverKept();
  // The picture that a canvas draws into (a window's kept picture or a surface); nullptr when
  // there is none. `window` is set for a window's canvas.
  void* CanvasDc(Canvas canvas, NativeWindow** window) const;
  // Shows the kept picture's area in the window now.
  void Present(NativeWindow& window, Rect area);
  void ReportFirstPaint();
  NativeFont* FontOf(FontHandle font) const;
  void Character(WindowHandle window, wchar_t character);
  void SyncSystemMenu(NativeWindow& window);
  std::intptr_t SystemMenuLoop(NativeWindow* record, void* hwnd, std::uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam);

  std::map<WindowHandle, std::unique_ptr<NativeWindow>> windows_;
  std::map<SurfaceHandle, std::unique_ptr<NativeSurface>> surfaces_;
  std::unique_ptr<NativeFont> systemFont_;
  std::deque<KeptEvent> kept_;
  bool delivering_ = false;
  wchar_t highSurrogate_ = 0;
  bool breakKeyTyped_ = false;  // Ctrl+Break typed its character; the same from WM_CHAR is dropped
  WindowHandle caretWindow_ = 0;
  bool caretShown_ = false;
  std::uint32_t caretShownCount_ = 0;  // the caret's count of showings last heard
  void* clipboardOwner_ = nullptr;
  bool boxOpen_ = false;  // a message box of ours is open; its Help button ends it
  bool helpPressed_ = false;
  bool firstPaintReported_ = false;
  bool menuOpen_ = false;  // the system menu was made for its opening and is open
  // A key that opens the system menu was seen: the system's queue is left to the menu's loop
  // until the menu opens (or the program waits).
  bool heldForMenu_ = false;
  struct HelpWindows;
  std::unique_ptr<HelpWindows> help_;
};

// The backend of a program that opens its window on Windows.
std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace tavorix::platform::win32
