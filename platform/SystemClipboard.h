// The clipboard of the system: opened by a window, emptied, given text in code page 932 (the
// backend converts it to what its clipboard holds) or a picture, and closed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Message.h"
#include "platform/PixelDrawing.h"

namespace tavorix::platform {

class ClipboardBackend;

class SystemClipboard {
 public:
  SystemClipboard(ClipboardBackend& backend, PixelDrawing& drawing)
      : backend_(backend), drawing_(drawing) {}

  // Storage for clipboard text; nothing when it cannot be had.
  std::optional<std::string> AllocateText(std::size_t bytes);
  // False when it is open already or the system refuses.
  bool Open(WindowHandle owner);
  void Empty();
  void SetText(std::string bytes);  // code page 932, no terminating zero
  // The clipboard owns the surface afterwards; a closed clipboard destroys it.
  void SetPicture(SurfaceHandle picture);
  // False where the clipboard holds text only, as a terminal's does.
  bool TakesPictures() const;
  void Close();

 private:
  ClipboardBackend& backend_;
  PixelDrawing& drawing_;
  bool open_ = false;
};

}  // namespace tavorix::platform
