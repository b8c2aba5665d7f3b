// The terminal as the display of the window system, made of its parts: the session (the device,
// its modes and signals), the output (windows, drawing, caret and clipboard, flushed to the
// terminal), the input (keys, mouse and signals as native events) and the overlays (message
// boxes, help and the system menu drawn over the window).
#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/terminal/GlyphTable.h"
#include "platform/terminal/TerminalInput.h"
#include "platform/terminal/TerminalOutput.h"
#include "platform/terminal/TerminalOverlays.h"
#include "platform/terminal/TerminalSession.h"
#include "platform/terminal/TerminalTraits.h"

namespace tavorix::platform::terminal {

class TerminalDisplay final : public Backend {
 public:
  // Takes the terminal at once; see Entered.
  TerminalDisplay(std::unique_ptr<TerminalSession> session, TerminalTraits traits);
  // Shows what is still to be shown, gives the terminal back and writes the last screen's text
  // on the user's screen.
  ~TerminalDisplay() override;

  // Whether the terminal was taken; a display that could not take it is not used.
  bool Entered() const { return entered_; }

  void Attach(Platform& platform) override;
  EventBackend& Events() override { return input_; }
  WindowBackend& Windows() override { return output_; }
  DrawingBackend& Drawing() override { return output_; }
  CaretBackend& Caret() override { return output_; }
  ClipboardBackend& Clipboard() override { return output_; }
  DialogBackend& Dialogs() override { return overlays_; }

 private:
  std::unique_ptr<TerminalSession> session_;
  TerminalTraits traits_;
  GlyphTable glyphs_;
  TerminalOutput output_;
  TerminalOverlays overlays_;
  TerminalInput input_;
  bool entered_ = false;
};

}  // namespace tavorix::platform::terminal
