// One window of the window system as a GTK window on the desktop. Its frame is a header bar with
// the title, a button at its left that opens the system menu, and the desktop's window buttons;
// its client area is a drawing area, with real scroll bars beside and below it that show exactly
// when the window asks for them. What the user does to it (keys and typed text through the input
// method, the mouse, the scroll bars, the close box, focus, sizes) is recorded for the event pump.
//
// Sizes: the window rectangle of the window system is the window's content on the desktop less
// its scroll bars, so it is the client area itself (the desktop draws the title bar). The content
// is the client area plus the scroll bars shown, and the window can be made no larger than the
// largest window rectangle plus those scroll bars.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/gtk/DesktopContext.h"
#include "platform/gtk/WindowScreen.h"

namespace tavorix::platform::desktop {

class DesktopWindow {
 public:
  DesktopWindow(WindowHandle handle, std::string_view title, DesktopContext& context);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  WindowHandle Handle() const { return handle_; }
  WindowScreen& Screen() { return *screen_; }
  GtkWindow* Toplevel() const { return GTK_WINDOW(toplevel_); }

  // --- What the window system asks -------------------------------------------------------------
  void SetTitle(std::string_view cp932);
  // Moves the window and gives its client area the rectangle's size; the size is reported at once.
  void Move(Rect windowRect);
  void Show(ShowState state);
  void SetScrollBar(ScrollBar bar, const ScrollBarState& state);
  // The caret, when this window has it; nothing otherwise.
  void SetCaret(std::optional<CaretState> caret);
  void PlaceConversionWindow(Point position);
  // Opens the system menu: at a point of the client area, below its button (from the keyboard),
  // or at the pointer (a right click on the title bar). Nothing while it is open.
  enum class MenuPlace { Point, Button, Pointer };
  void OpenSystemMenu(MenuPlace place, Point at = {});

 private:
  // --- Frame and geometry (DesktopWindow.cpp) --------------------------------------------------
  void Build(std::string_view title);
  GtkWidget* Bar(ScrollBar bar) const;
  GtkWidget* NewBar(ScrollBar bar);
  // The thickness a scroll bar takes when shown; 0 while hidden.
  int BarExtent(ScrollBar bar) const;
  SizeKind Kind() const;
  // Tells the window system the client area's size (as GTK allocated it, or asked for).
  void Report(Size client, SizeKind kind);
  // The largest size the desktop may give the window.
  void ApplyLimits();
  // The platform's records, handed on when they are delivered (never inside a callback).
  void Later(std::function<void(DesktopWindow&)> action);
  void Choose(std::uint32_t command);
  bool Grayed(const MenuItem& item) const;

  static void Allocated(GtkWidget* area, GdkRectangle* allocation, gpointer window);
  static gboolean Configured(GtkWidget* toplevel, GdkEvent* event, gpointer window);
  static gboolean StateChanged(GtkWidget* toplevel, GdkEventWindowState* event, gpointer window);
  static gboolean CloseBox(GtkWidget* toplevel, GdkEvent* event, gpointer window);
  static gboolean Drawn(GtkWidget* area, cairo_t* cr, gpointer window);
  static void Realized(GtkWidget* area, gpointer window);
  static void Unmapped(GtkWidget* area, gpointer window);
  static void MenuButtonClicked(GtkButton* button, gpointer window);
  static gboolean TitleBarPressed(GtkWidget* bar, GdkEventButton* event, gpointer window);
  static gboolean ScrollBarMoved(GtkRange* range, GtkScrollType scroll, gdouble value,
                                 gpointer window);
  static gboolean ScrollBarReleased(GtkWidget* range, GdkEventButton* event, gpointer window);
  static gboolean MenuKey(GtkWidget* menu, GdkEventKey* event, gpointer unused);
  static void MenuGone(GtkWidget* menu, gpointer window);

  // --- The caret (DesktopWindow.cpp) -----------------------------------------------------------
  void ShowCaret();
  void RestartBlink();
  void StopBlink();
  static gboolean Blink(gpointer window);

  // --- Input (DesktopWindowInput.cpp) ----------------------------------------------------------
  void ConnectInput();
  void DisconnectInput();
  // Lays the composition out from the caret, wrapping at the client area's right edge.
  void LayOutComposition();
  std::optional<Point> CompositionStart() const;
  // Gives the input method the place of its conversion window in the client area; again once the
  // window has moved on the screen.
  void TellConversionPlace();
  void ConversionWindowMoved();
  void TypeText(const char* utf8);
  void NoteInput(const GdkEvent* event);
  static gboolean KeyEvent(GtkWidget* toplevel, GdkEventKey* event, gpointer window);
  static void Committed(GtkIMContext* context, const char* text, gpointer window);
  static void CompositionChanged(GtkIMContext* context, gpointer window);
  static gboolean FocusChanged(GtkWidget* toplevel, GdkEventFocus* event, gpointer window);
  static gboolean ButtonEvent(GtkWidget* area, GdkEventButton* event, gpointer window);
  static gboolean Motion(GtkWidget* area, GdkEventMotion* event, gpointer window);
  static gboolean Wheel(GtkWidget* area, GdkEventScroll* event, gpointer window);

  WindowHandle handle_;
  DesktopContext& context_;
  GtkWidget* toplevel_ = nullptr;
  GtkWidget* headerBar_ = nullptr;
  GtkWidget* title_ = nullptr;  // the title bar's title
  GtkWidget* menuButton_ = nullptr;
  GtkWidget* grid_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkWidget* vertical_ = nullptr;  // the scroll bars, once first shown
  GtkWidget* horizontal_ = nullptr;
  std::unique_ptr<WindowScreen> screen_;
  GtkIMContext* inputMethod_ = nullptr;
  GtkWidget* menu_ = nullptr;      // the system menu while it is open
  GdkEvent* lastInput_ = nullptr;  // the last key or button, which a menu opened for it grabs by

  std::optional<Size> reported_;  // the client size last told to the window system
  SizeKind reportedKind_ = SizeKind::Restored;
  Size allocated_;
  GdkWindowState state_ = static_cast<GdkWindowState>(0);
  Size limit_;                        // the largest size last given to the desktop
  std::optional<double> dragged_[2];  // where a scroll bar's thumb was dragged to

  std::optional<CaretState> caret_;
  bool caretLit_ = true;
  guint blinkTimer_ = 0;
  gint64 blinkSince_ = 0;  // the last key or caret move, in the main loop's microseconds

  std::string composition_;  // UTF-8
  PangoAttrList* compositionAttributes_ = nullptr;
  int compositionCursor_ = 0;  // in characters
  std::optional<Point> conversionPlace_;
  Point origin_;              // where the window is on the screen
  double wheel_[2] = {0, 0};  // smooth scrolling not yet a whole step
};

}  // namespace tavorix::platform::desktop
