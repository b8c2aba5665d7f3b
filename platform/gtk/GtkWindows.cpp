/*
 * Keeps one DesktopWindow for each live window handle and passes the window system's calls on to
 * it. Find is the common lookup: a handle without an entry gives nullptr, and the forwarding
 * methods then do nothing. Painting goes one step further, through ScreenOf to the window's
 * WindowScreen. The caret's owner is remembered across calls, so that a change of owner can clear
 * it from the window that had it.
 */
#include "platform/gtk/GtkWindows.h"

namespace tavorix::platform::desktop {

GtkWindows::~GtkWindows() = default;

// The map keeps ownership: the pointer is good only until WindowDestroyed erases the entry or
// WindowCreated replaces it.
DesktopWindow* GtkWindows::Find(WindowHandle window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

WindowScreen* GtkWindows::ScreenOf(WindowHandle window) {
  DesktopWindow* found = Find(window);
  return found != nullptr ? &found->Screen() : nullptr;
}

void GtkWindows::ShowPending() {
  for (auto& [handle, window] : windows_) window->Screen().ShowPending();
}

void GtkWindows::WindowCreated(WindowHandle window, const CreateParams& params) {
  windows_[window] = std::make_unique<DesktopWindow>(window, params.title, context_);
}

void GtkWindows::WindowDestroyed(WindowHandle window) {
  // Forgotten along with the window, or a later window given the same handle would count as the
  // caret's owner.
  if (caretOwner_ == window) caretOwner_ = 0;
  windows_.erase(window);
}

void GtkWindows::MoveWindow(WindowHandle window, Rect windowRect) {
  if (DesktopWindow* found = Find(window)) found->Move(windowRect);
}

void GtkWindows::ShowWindow(WindowHandle window, ShowState state) {
  if (DesktopWindow* found = Find(window)) found->Show(state);
}

void GtkWindows::TitleChanged(WindowHandle window, std::string_view title) {
  if (DesktopWindow* found = Find(window)) found->SetTitle(title);
}

void GtkWindows::ScrollBarChanged(WindowHandle window, ScrollBar bar, const ScrollBarState& state) {
  if (DesktopWindow* found = Find(window)) found->SetScrollBar(bar, state);
}

void GtkWindows::PaintBegun(WindowHandle window, Rect area) {
  if (WindowScreen* screen = ScreenOf(window)) screen->BeginPaint(area);
}

void GtkWindows::PaintEnded(WindowHandle window) {
  if (WindowScreen* screen = ScreenOf(window)) screen->EndPaint();
}

void GtkWindows::OpenSystemMenu(WindowHandle window, std::optional<Point> at) {
  DesktopWindow* found = Find(window);
  if (found == nullptr) return;
  if (at) {
    found->OpenSystemMenu(DesktopWindow::MenuPlace::Point, *at);
  } else {
    found->OpenSystemMenu(DesktopWindow::MenuPlace::Button);
  }
}

void GtkWindows::CaretChanged(const CaretState& caret) {
  // When the caret goes from window 3 to window 5, window 3 first gets nullopt and then window 5
  // gets the state. With the owner unchanged, only the new state is passed on.
  if (caretOwner_ != caret.owner) {
    if (DesktopWindow* before = Find(caretOwner_)) before->SetCaret(std::nullopt);
    caretOwner_ = caret.owner;
  }
  if (DesktopWindow* owner = Find(caret.owner)) owner->SetCaret(caret);
}

void GtkWindows::PlaceConversionWindow(WindowHandle window, Point position) {
  if (DesktopWindow* found = Find(window)) found->PlaceConversionWindow(position);
}

}  // namespace tavorix::platform::desktop
