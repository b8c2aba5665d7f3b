// The caret, one for the program's single thread, that shows where typed text goes, and the input
// method's conversion window, which is placed at it.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Message.h"

namespace tavorix::platform {

class CaretBackend;
class WindowTable;

struct CaretState {
  WindowHandle owner = 0;  // 0: no caret exists
  Size size;
  Point position;  // client pixels
  bool visible = false;
  // Counts the times the caret was shown: a new count shows it afresh, its blinking begun again.
  std::uint32_t shown = 0;
};

class TextCaret {
 public:
  TextCaret(const WindowTable& windows, CaretBackend& backend)
      : windows_(windows), backend_(backend) {}

  // A new caret, hidden, for a window that exists; it replaces the one there was.
  void Create(WindowHandle window, Size size);
  void Destroy();
  // The caret goes when its window goes.
  void WindowGone(WindowHandle window);
  void SetPosition(Point position);
  // Only the owner shows and hides the caret; it is shown or not, no count is kept.
  void Show(WindowHandle window);
  void Hide(WindowHandle window);
  // SetPosition and then Show, the backend hearing of both changes at once.
  void ShowAt(WindowHandle window, Point position);
  // Hide and then ShowAt, the backend hearing of both at once: the caret is shown afresh at
  // `position` even where it stood there shown already.
  void ShowAgainAt(WindowHandle window, Point position);
  const CaretState& State() const { return caret_; }

  bool HasInputMethod() const;
  // Places the input method's conversion window at a point of the client area.
  void PlaceConversionWindow(WindowHandle window, Point position);

 private:
  void Changed();

  const WindowTable& windows_;
  CaretBackend& backend_;
  CaretState caret_;
};

}  // namespace tavorix::platform
