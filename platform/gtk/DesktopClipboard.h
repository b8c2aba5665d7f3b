// The desktop's clipboard: the text copy as UTF-8 text with line feeds, as Linux programs expect,
// and the picture copy as an image (PNG and BMP among its forms) in full colour.
#pragma once

#include "platform/Backend.h"

namespace tavorix::platform::desktop {

class GtkDrawing;
class TextConversion;

class DesktopClipboard final : public ClipboardBackend {
 public:
  DesktopClipboard(GtkDrawing& drawing, TextConversion& conversion)
      : drawing_(drawing), conversion_(conversion) {}
  // What the program put on the clipboard is handed to the desktop's clipboard keeper, where
  // there is one, so that it outlives the program.
  ~DesktopClipboard() override;

  void SetClipboardText(std::string bytes) override;
  void SetClipboardPicture(SurfaceHandle picture) override;

 private:
  GtkDrawing& drawing_;
  TextConversion& conversion_;
  bool owned_ = false;
};

// Code page 932 clipboard text as UTF-8: carriage return and line feed become a line feed, and the
// text ends at its first zero byte.
std::string ClipboardUtf8(std::string_view cp932, TextConversion& conversion);

}  // namespace tavorix::platform::desktop
