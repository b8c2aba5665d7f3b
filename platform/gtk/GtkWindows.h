// The windows of the window system as desktop windows, and the caret, which the window that has
// it draws over its client area.
#pragma once

#include <map>
#include <memory>

#include "platform/Backend.h"
#include "platform/gtk/DesktopContext.h"
#include "platform/gtk/DesktopWindow.h"

namespace tavorix::platform::desktop {

class GtkWindows final : public WindowBackend, public CaretBackend {
 public:
  explicit GtkWindows(DesktopContext& context) : context_(context) {}
  ~GtkWindows() override;

  DesktopWindow* Find(WindowHandle window);
  WindowScreen* ScreenOf(WindowHandle window);
  // Every window shows what a paint left kept back.
  void ShowPending();

  // --- WindowBackend ---------------------------------------------------------------------------
  void WindowCreated(WindowHandle window, const CreateParams& params) override;
  void WindowDestroyed(WindowHandle window) override;
  // The desktop draws the title bar around the content: the window rectangle is the client area.
  Rect AdjustWindowRect(Rect client, std::uint32_t /*style*/) const override { return client; }
  void MoveWindow(WindowHandle window, Rect windowRect) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void TitleChanged(WindowHandle window, std::string_view title) override;
  void ScrollBarChanged(WindowHandle window, ScrollBar bar, const ScrollBarState& state) override;
  void PaintBegun(WindowHandle window, Rect area) override;
  void PaintEnded(WindowHandle window) override;
  void OpenSystemMenu(WindowHandle window, std::optional<Point> at) override;

  // --- CaretBackend ----------------------------------------------------------------------------
  void CaretChanged(const CaretState& caret) override;
  bool HasInputMethod() const override { return true; }
  void PlaceConversionWindow(WindowHandle window, Point position) override;

 private:
  DesktopContext& context_;
  std::map<WindowHandle, std::unique_ptr<DesktopWindow>> windows_;
  WindowHandle caretOwner_ = 0;
};

}  // namespace tavorix::platform::desktop
