// The terminal as the display of the window system: the shown window's cells with the boxes over
// them are flushed to the terminal whenever the program looks for events; keys, the mouse, the
// terminal's size and its closing become messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/terminal/CellCanvas.h"
#include "platform/terminal/CharsetConverter.h"
#include "platform/terminal/GlyphTable.h"
#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/ShadowScreen.h"
#include "platform/terminal/TerminalBoxes.h"
#include "platform/terminal/TerminalColor.h"
#include "platform/terminal/TerminalSession.h"

namespace tavorix::platform::terminal {

// What the environment says about the terminal.
struct TerminalTraits {
  std::string codeset;  // its character set, as the C library names it
  ColorDepth depth = ColorDepth::Palette16;
  bool linuxConsole = false;  // no alternate screen, window title or clipboard sequences
};

TerminalTraits DetectTerminalTraits();

class TerminalDisplay final : public Backend,
                              public EventBackend,
                              public WindowBackend,
                              public DrawingBackend,
                              public CaretBackend,
                              public ClipboardBackend,
                              public DialogBackend {
 public:
  TerminalDisplay(std::unique_ptr<TerminalSession> session, TerminalTraits traits);
  ~TerminalDisplay() override;

  // Whether the terminal was taken; a display that could not take it is not used.
  bool Entered() const { return entered_; }

  EventBackend& Events() override { return *this; }
  WindowBackend& Windows() override { return *this; }
  DrawingBackend& Drawing() override { return *this; }
  CaretBackend& Caret() override { return *this; }
  ClipboardBackend& Clipboard() override { return *this; }
  DialogBackend& Dialogs() override { return *this; }

  void PollEvents() override;
  bool WaitEvents(const Deadline& deadline) override;
  Size DefaultClientSize() const override { return screen_; }
  void WindowCreated(WindowHandle window, const CreateParams& params) override;
  void WindowDestroyed(WindowHandle window) override;
  void TitleChanged(WindowHandle window, std::string_view title) override;
  Rect AdjustWindowRect(Rect client, std::uint32_t /*style*/) const override { return client; }
  void MoveWindow(WindowHandle window, Rect windowRect) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  // The wheel is reported all the time, whether a scroll bar shows or not.
  void ScrollBarChanged(WindowHandle /*window*/, ScrollBar /*bar*/,
                        const ScrollBarState& /*state*/) override {}
  FontHandle SystemFixedFont() override { return kSystemFont; }
  Size TextExtent(FontHandle font, std::string_view bytes) override;
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque) override;
  void FillRect(Canvas canvas, Rect area, Rgb color) override;
  bool CreateSurface(SurfaceHandle surface, Size size) override;
  void DestroySurface(SurfaceHandle surface) override;
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) override;
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  Rgb NearestColor(Rgb color) const override {
    return terminal::NearestColor(traits_.depth, color);
  }
  void CaretChanged(const CaretState& caret) override;
  void Beep() override { pending_ += '\a'; }
  void SetClipboardText(std::string bytes) override;
  void SetClipboardPicture(SurfaceHandle picture) override { surfaces_.erase(picture); }
  // The terminal's clipboard (OSC 52) takes text only.
  bool ClipboardTakesPictures() const override { return false; }
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;
  bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) override;
  void CloseHelp(WindowHandle /*owner*/, const std::string& /*file*/) override {}

 private:
  static constexpr FontHandle kSystemFont = 1;

  struct Window {
    CellCanvas cells;
    std::string title;
    ShowState show = ShowState::Hide;
    std::optional<SizeKind> reported;  // the size kind last told to the window system
  };

  // The last press of a mouse button, which a second one may make a double click.
  struct Press {
    WindowHandle window;
    std::uint16_t button;
    Point cell;
    std::chrono::steady_clock::time_point time;
  };

  // What a box waiting for a key gets next.
  struct ModalInput {
    enum class Kind : std::uint8_t { Event, Resized, Closed } kind;
    InputEvent event;
  };

  // --- Events (TerminalDisplay.cpp) ------------------------------------------------------------
  // Waits until the deadline at most for input or a signal and turns what came into messages.
  // Returns true when a message was posted.
  bool Pump(const Deadline& deadline);
  // Waits until the deadline at most for input or a signal; decoded input is queued in
  // `events_`. Returns true when something came.
  bool ReadInput(const Deadline& deadline);
  void HandleSignal(int signal);
  void Resized();
  void RequestClose();
  void Deliver(const InputEvent& event);
  void PostKey(WindowHandle window, const InputEvent& event);
  void PostButton(const InputEvent& event);
  WindowHandle Displayed() const;
  WindowHandle InputWindow() const;

  // --- Output (TerminalDisplay.cpp) ------------------------------------------------------------
  void Flush();
  void Compose();
  std::optional<Point> CursorPosition() const;
  CellCanvas* CanvasOf(Canvas canvas);
  void NoteDrawn(Canvas canvas);
  void ShowTitle(WindowHandle window);
  void ReportSize(WindowHandle window, SizeKind kind);
  std::string ToTerminalText(std::string_view cp932);

  // --- Boxes (TerminalDialogs.cpp) -------------------------------------------------------------
  ModalInput NextModalInput();
  MessageBoxResult RunDialog(std::string_view title, std::string_view text, MessageIcon icon,
                             bool withHelp);
  void RunSystemMenu(WindowHandle window);
  bool Grayed(WindowHandle window, const MenuItem& item) const;

  std::unique_ptr<TerminalSession> session_;
  TerminalTraits traits_;
  GlyphTable glyphs_;
  ShadowScreen shadow_;
  KeyDecoder decoder_;
  CharsetConverter toTerminal_;
  bool entered_ = false;
  Size screen_;
  std::map<WindowHandle, Window> windows_;
  std::vector<WindowHandle> shownOrder_;  // shown windows, the one on top last
  std::map<SurfaceHandle, CellCanvas> surfaces_;
  std::vector<Overlay> overlays_;
  CellCanvas frame_;
  std::vector<ScrollHint> hints_;
  CaretState caret_;
  std::string pending_;  // bell, title and clipboard sequences for the next flush
  std::deque<InputEvent> events_;
  bool dirty_ = true;
  std::optional<Press> lastPress_;
  bool inputEnded_ = false;
  bool closing_ = false;
  bool resizedDuringModal_ = false;
  int posted_ = 0;
  std::chrono::steady_clock::time_point nextInputCheck_;
};

}  // namespace tavorix::platform::terminal
