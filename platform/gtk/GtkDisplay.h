// The desktop as the display of the window system, made of its parts: the session with the
// toolkit, the event pump, the windows (with the caret and the input method), the drawing, the
// clipboard and the dialogs.
#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/gtk/CellFont.h"
#include "platform/gtk/DesktopClipboard.h"
#include "platform/gtk/DesktopContext.h"
#include "platform/gtk/DesktopDialogs.h"
#include "platform/gtk/EventPump.h"
#include "platform/gtk/GtkDrawing.h"
#include "platform/gtk/GtkSession.h"
#include "platform/gtk/GtkWindows.h"
#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {

class GtkDisplay final : public Backend {
 public:
  explicit GtkDisplay(std::unique_ptr<GtkSession> session);
  ~GtkDisplay() override;

  void Attach(Platform& platform) override;
  EventBackend& Events() override { return events_; }
  WindowBackend& Windows() override { return windows_; }
  DrawingBackend& Drawing() override { return drawing_; }
  CaretBackend& Caret() override { return windows_; }
  ClipboardBackend& Clipboard() override { return clipboard_; }
  DialogBackend& Dialogs() override { return dialogs_; }

  GtkWindows& DesktopWindows() { return windows_; }
  DesktopDialogs& Boxes() { return dialogs_; }

 private:
  std::unique_ptr<GtkSession> session_;
  TextConversion conversion_;
  CellFont font_;
  EventPump events_;
  DesktopContext context_;
  GtkWindows windows_;
  GtkDrawing drawing_;
  DesktopClipboard clipboard_;
  DesktopDialogs dialogs_;
};

}  // namespace tavorix::platform::desktop
