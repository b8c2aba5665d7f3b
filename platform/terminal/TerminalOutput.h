// What the terminal shows: the windows as canvases of cells the size of the terminal, surfaces, the
// caret, and the overlays drawn over the shown window. Whenever the program looks for events the
// shown window and the overlays over it are composed into one frame and flushed to the terminal,
// with the bell, title and clipboard sequences gathered since.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/terminal/CellCanvas.h"
#include "platform/terminal/CharsetConverter.h"
#include "platform/terminal/GlyphTable.h"
#include "platform/terminal/ShadowScreen.h"
#include "platform/terminal/TerminalBoxes.h"
#include "platform/terminal/TerminalSession.h"
#include "platform/terminal/TerminalTraits.h"

namespace tavorix::platform::terminal {

class TerminalOverlays;

class TerminalOutput final : public WindowBackend,
                             public DrawingBackend,
                             public CaretBackend,
                             public ClipboardBackend {
 public:
  TerminalOutput(TerminalSession& session, const TerminalTraits& traits, const GlyphTable& glyphs);

  void Attach(Platform& platform) { platform_ = &platform; }
  // The overlays that run the system menu when the window system opens it.
  void SetOverlays(TerminalOverlays& overlays) { menus_ = &overlays; }

  // Writes what changed since the last frame, and the sequences gathered since.
  void WriteFrame();
  // The same, unless the last frame was less than a frame's time ago: a program that looks at its
  // events while it computes gets a picture a frame, not one for each look. Every wait writes one.
  void WriteFramePaced();
  // The text of the last screen, for the user's screen once the program has ended: the main
  // window's whole last screen when it was kept (KeepLastScreen), else the last picture shown;
  // its rows up to the last that shows anything, blanks at their ends left out, in the terminal's
  // character set without colours, each ended by CR LF.
  std::string LastScreenText() const;
  void Bell() { pending_ += '\a'; }
  Size ScreenSize() const { return screen_; }
  // The columns of a piece of the boxes' frames in this terminal.
  int FrameColumns() const { return glyphs_.FrameColumns(); }
  // The shown window on top; 0 when none is shown.
  WindowHandle Displayed() const;
  // The oldest window still open; 0 when there is none.
  WindowHandle OldestWindow() const;
  std::optional<ShowState> ShowStateOf(WindowHandle window) const;
  // The terminal's size may have changed: every window takes the new size, and those shown are
  // told; the whole screen is written again at the next flush.
  void Resized();
  // The terminal shows what another program left there (after a return from the shell): the
  // title and everything else are written again at the next flush.
  void Retake();

  // The boxes drawn over the shown window, the one on top last; changing them is to be followed
  // by MarkChanged.
  std::vector<Overlay>& Overlays() { return overlays_; }
  void MarkChanged() { MarkWholeFrame(); }

  // --- WindowBackend ---------------------------------------------------------------------------
  Size DefaultClientSize() const override { return screen_; }
  void WindowCreated(WindowHandle window, const CreateParams& params) override;
  void WindowDestroyed(WindowHandle window) override;
  Rect AdjustWindowRect(Rect client, std::uint32_t /*style*/) const override { return client; }
  void MoveWindow(WindowHandle window, Rect windowRect) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void TitleChanged(WindowHandle window, std::string_view title) override;
  // The wheel is reported all the time, whether a scroll bar shows or not.
  void ScrollBarChanged(WindowHandle /*window*/, ScrollBar /*bar*/,
                        const ScrollBarState& /*state*/) override {}
  // The menu is a box over the window, answered before this returns.
  void OpenSystemMenu(WindowHandle window, std::optional<Point> at) override;
  // Kept as cells, so that they are written as the screen shows them, also in a terminal too
  // small to show them all.
  void KeepLastScreen(std::vector<std::string> rows) override;

  // --- DrawingBackend --------------------------------------------------------------------------
  FontHandle SystemFixedFont() override { return kSystemFont; }
  Size TextExtent(FontHandle font, std::string_view bytes) override;
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque) override;
  void FillRect(Canvas canvas, Rect area, Rgb color) override;
  bool CreateSurface(SurfaceHandle surface, Size size) override;
  void DestroySurface(SurfaceHandle surface) override;
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) override;
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  Rgb NearestColor(Rgb color) const override { return terminal::NearestColor(depth_, color); }
  // Nothing to do at the end of each update: the frames are written at the pump, paced while the
  // program computes and always at a wait, which is when the eye can see them.
  void Flush() override {}

  // --- CaretBackend: the caret is the terminal's cursor ----------------------------------------
  void CaretChanged(const CaretState& caret) override;

  // --- ClipboardBackend: the terminal's clipboard (OSC 52) takes text only ---------------------
  // The Linux console has no clipboard that a program can reach: a copy is told so.
  bool OpenClipboard(WindowHandle /*owner*/) override { return !linuxConsole_; }
  void SetClipboardText(std::string bytes) override;
  void SetClipboardPicture(SurfaceHandle picture) override { surfaces_.erase(picture); }
  bool ClipboardTakesPictures() const override { return false; }

 private:
  static constexpr FontHandle kSystemFont = 1;
  // A frame at most this often while the program computes: more than the eye follows.
  static constexpr std::chrono::milliseconds kFrameInterval{10};

  struct Window {
    CellCanvas cells;
    std::string title;
    ShowState show = ShowState::Hide;
    std::optional<SizeKind> reported;  // the size kind last told to the window system
  };

  // Brings the frame to the shown window with the overlays over it: the rows that changed, or the
  // whole frame (then true).
  bool Compose();
  std::optional<Point> CursorPosition() const;
  CellCanvas* CanvasOf(Canvas canvas);
  // The shown window was drawn on in `area`.
  void NoteDrawn(Canvas canvas, Rect area);
  void MarkRows(std::int32_t top, std::int32_t bottom);
  // Everything is to be composed and compared again (another window shown, overlays changed, the
  // terminal resized or retaken).
  void MarkWholeFrame();
  // The shown window changed: it is written whole, its title shown.
  void DisplayedChanged();
  void ShowTitle(WindowHandle window);
  void ReportSize(WindowHandle window, SizeKind kind);
  std::string ToTerminalText(std::string_view cp932);

  TerminalSession& session_;
  const GlyphTable& glyphs_;
  ColorDepth depth_;
  bool linuxConsole_;
  ShadowScreen shadow_;
  CharsetConverter toTerminal_;
  Platform* platform_ = nullptr;
  Size screen_;
  std::map<WindowHandle, Window> windows_;
  std::vector<WindowHandle> shownOrder_;  // shown windows, the one on top last
  std::map<SurfaceHandle, CellCanvas> surfaces_;
  TerminalOverlays* menus_ = nullptr;
  std::vector<Overlay> overlays_;
  CellCanvas frame_;
  std::optional<CellCanvas> lastScreen_;  // the main window's whole last screen, once kept
  // Rows of the frame that may differ from the shown window since the last frame, after the
  // hints' moves; all of them while wholeFrame_ is set.
  std::vector<char> changedRows_;
  bool wholeFrame_ = true;
  std::chrono::steady_clock::time_point lastFrame_;
  std::vector<ScrollHint> hints_;
  CaretState caret_;
  std::string pending_;  // bell, title and clipboard sequences for the next flush
  bool dirty_ = true;
};

}  // namespace tavorix::platform::terminal
