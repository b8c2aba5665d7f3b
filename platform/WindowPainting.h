// Painting: the invalid area of each window, which the message queue answers with a Paint, and the
// paint cycle that erases and validates it. What a window shows is drawn through PixelDrawing
// into the canvas of its client area.
#pragma once

#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/PixelDrawing.h"

namespace tavorix::platform {

class Platform;
class WindowBackend;
class WindowTable;

struct PaintContext {
  Canvas canvas;
  Rect updateArea;  // client pixels that need painting
};

class WindowPainting {
 public:
  WindowPainting(Platform& platform, WindowTable& windows, WindowBackend& backend)
      : platform_(platform), windows_(windows), backend_(backend) {}

  // Adds `area` (nullptr: the whole client area) to the window's invalid area.
  void Invalidate(WindowHandle window, const Rect* area, bool erase);
  // After the pixels of `area` moved by dx, dy within it: invalidates, with the background, the
  // strips of the shown part of `area` that no shown pixel moved into.
  void InvalidateUncovered(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy);
  // Sends Paint at once when the window is shown and has an invalid area.
  void Update(WindowHandle window);
  // Whether an Update now would paint the window over all of `area` (as far as it lies in the
  // client area, and some of it does): the window is shown and that part of `area` is invalid.
  bool UpdatePaints(WindowHandle window, Rect area) const;
  // Frame, background and contents redrawn at once.
  void Redraw(WindowHandle window);
  // Starts painting: sends EraseBackground first when an erase was asked for, validates the area.
  PaintContext BeginPaint(WindowHandle window);
  void EndPaint(WindowHandle window, const PaintContext& context);
  // The area that the next paint will cover (empty when none).
  Rect GetUpdateRect(WindowHandle window) const;
  // Forgets the window's invalid area: a Paint that its procedure did not answer leaves nothing to
  // paint, so the queue does not hand out the same Paint again.
  void Validate(WindowHandle window);
  // A canvas for drawing into the client area now, outside painting.
  static Canvas GetWindowCanvas(WindowHandle window) { return {Canvas::Kind::Window, window}; }

 private:
  Platform& platform_;
  WindowTable& windows_;
  WindowBackend& backend_;
};

}  // namespace tavorix::platform
