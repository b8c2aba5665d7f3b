// The headless backend: a complete display kept in memory, for tests and pipe runs.
//
// Every window and surface is a PixelImage (one cell is one pixel) holding the bytes and colours
// last drawn there. The backend also keeps what a person would see besides the pixels (titles,
// scroll bars, the caret, the clipboard, message boxes, help topics, beeps) and counts the drawing
// calls. Native events come from an EventSource, one for each time the program waits; when the
// source has run dry, a wait without limit closes the main window (the user leaves) and a timed
// wait times out at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/headless/EventSource.h"
#include "platform/headless/PixelImage.h"

namespace tavorix::platform {

// The system menu was asked to open for the user.
struct SystemMenuOpening {
  WindowHandle window = 0;
  std::optional<Point> at;
  bool operator==(const SystemMenuOpening&) const = default;
};

struct DrawingCounts {
  int drawText = 0;
  int fillRect = 0;
  int copyPixels = 0;
  int scrollPixels = 0;
  int Total() const { return drawText + fillRect + copyPixels + scrollPixels; }
};

// One class that is every part of a backend.
class HeadlessBackend : public Backend,
                        public EventBackend,
                        public WindowBackend,
                        public DrawingBackend,
                        public CaretBackend,
                        public ClipboardBackend,
                        public DialogBackend {
 public:
  // The display's size: a maximised window gets it as its client area.
  static constexpr Size kScreenSize{160, 50};

  explicit HeadlessBackend(std::unique_ptr<EventSource> source = nullptr);

  // --- Events ----------------------------------------------------------------------------------
  // The script of events, when the source is one (it is unless another source was given).
  ScriptedEvents* Script() { return script_; }
  // Delivers an event at once, as if it had just happened.
  void Inject(const NativeEvent& event);
  // The oldest window still open; 0 when there is none.
  WindowHandle MainWindow() const;

  // --- What the display shows ------------------------------------------------------------------
  // The pixels of a window's client area or of a surface; nullptr when it does not exist.
  const PixelImage* Pixels(Canvas canvas) const;
  const PixelImage* WindowPixels(WindowHandle window) const;
  std::string WindowTitle(WindowHandle window) const;
  bool WindowShown(WindowHandle window) const;
  ScrollBarState ScrollBarOf(WindowHandle window, ScrollBar bar) const;
  const CaretState& ShownCaret() const { return caret_; }
  const std::optional<std::string>& ClipboardText() const { return clipboardText_; }
  const PixelImage* ClipboardPicture() const {
    return clipboardPicture_ ? &*clipboardPicture_ : nullptr;
  }
  const std::vector<MessageBoxRequest>& MessageBoxes() const { return boxes_; }
  const std::vector<HelpTopic>& HelpTopics() const { return helpTopics_; }
  const std::vector<std::string>& ClosedHelpFiles() const { return closedHelpFiles_; }
  const std::vector<Point>& ConversionWindowPlacements() const { return conversionPlacements_; }
  // Every opening of a system menu; the user chooses nothing in it (a script sends the command).
  const std::vector<SystemMenuOpening>& SystemMenuOpenings() const { return menuOpenings_; }
  int Beeps() const { return beeps_; }
  const DrawingCounts& Counts() const { return counts_; }
  void ResetCounts() { counts_ = {}; }

  // --- Settings of the display, for tests ------------------------------------------------------
  // The answers of the next message boxes, in order; a box without an answer gets OK.
  void AnswerMessageBoxes(std::initializer_list<MessageBoxResult> answers);
  // A fixed-pitch font whose character cell is `cell` pixels.
  FontHandle CreateFont(Size cell);
  // The character cell of the system's fixed font (one pixel unless set).
  void SetSystemFontCell(Size cell) { systemCell_ = cell; }
  void SetNearestColor(std::function<Rgb(Rgb)> nearest) { nearest_ = std::move(nearest); }
  void SetAllocationsFail(bool fail) { allocationsFail_ = fail; }
  void SetClipboardOpenFails(bool fail) { clipboardOpenFails_ = fail; }
  void SetSurfacesFail(bool fail) { surfacesFail_ = fail; }
  void SetHelpAvailable(bool available) { helpAvailable_ = available; }
  void SetInputMethod(bool present) { inputMethod_ = present; }
  void SetStartupShowState(ShowState state) { startupShow_ = state; }

  // --- Backend ---------------------------------------------------------------------------------
  EventBackend& Events() override { return *this; }
  WindowBackend& Windows() override { return *this; }
  DrawingBackend& Drawing() override { return *this; }
  CaretBackend& Caret() override { return *this; }
  ClipboardBackend& Clipboard() override { return *this; }
  DialogBackend& Dialogs() override { return *this; }

  void PollEvents() override;
  bool WaitEvents(const Deadline& deadline) override;
  Size DefaultClientSize() const override { return {80, 24}; }
  void WindowCreated(WindowHandle window, const CreateParams& params) override;
  void WindowDestroyed(WindowHandle window) override;
  void TitleChanged(WindowHandle window, std::string_view title) override;
  Rect AdjustWindowRect(Rect client, std::uint32_t style) const override;
  void MoveWindow(WindowHandle window, Rect windowRect) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  ShowState StartupShowState() const override { return startupShow_; }
  void ScrollBarChanged(WindowHandle window, ScrollBar bar, const ScrollBarState& state) override;
  void OpenSystemMenu(WindowHandle window, std::optional<Point> at) override {
    menuOpenings_.push_back({window, at});
  }
  FontHandle SystemFixedFont() override { return kSystemFont; }
  Size TextExtent(FontHandle font, std::string_view bytes) override;
  std::int32_t DrawText(Canvas canvas, FontHandle font, Point at, std::string_view bytes, Rgb glyph,
                        Rgb fill, bool opaque) override;
  void DrawTextRow(const TextRowDrawing& row) override;
  void FillRect(Canvas canvas, Rect area, Rgb color) override;
  bool CreateSurface(SurfaceHandle surface, Size size) override;
  void DestroySurface(SurfaceHandle surface) override;
  void CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) override;
  void ScrollPixels(WindowHandle window, Rect area, std::int32_t dx, std::int32_t dy) override;
  Rgb NearestColor(Rgb color) const override { return nearest_ ? nearest_(color) : color; }
  // Field by field: the caret has just changed one or two of them, and each is read as it was
  // written.
  void CaretChanged(const CaretState& caret) override {
    caret_.owner = caret.owner;
    caret_.size = caret.size;
    caret_.position = caret.position;
    caret_.visible = caret.visible;
    caret_.shown = caret.shown;
  }
  void Beep() override { ++beeps_; }
  bool AllocationAllowed(std::size_t bytes) override;
  bool OpenClipboard(WindowHandle owner) override;
  void EmptyClipboard() override;
  void SetClipboardText(std::string bytes) override { clipboardText_ = std::move(bytes); }
  void SetClipboardPicture(SurfaceHandle picture) override;
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;
  bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) override;
  void CloseHelp(WindowHandle owner, const std::string& file) override;
  bool HasInputMethod() const override { return inputMethod_; }
  void PlaceConversionWindow(WindowHandle window, Point position) override;

 protected:
  EventSource& Source() { return *source_; }

 private:
  static constexpr FontHandle kSystemFont = 1;

  struct Window {
    std::string title;
    PixelImage pixels;
    ScrollBarState bars[2];
    bool shown = false;
    SizeKind kind = SizeKind::Restored;
    Size restored;  // the client size to go back to from maximised or minimised
  };

  bool Deliver(const NativeEvent& event);
  // Puts the underlay of a row of text into the image (none: only counted).
  void Restore(PixelImage* image, const Underlay& underlay);
  // Draws text into an image whose cells are `cell` pixels; gives the drawn width.
  static std::int32_t DrawTextInto(PixelImage& image, Size cell, Point at, std::string_view bytes,
                                   Rgb glyph, Rgb fill, bool opaque);
  // Every event but typing, for a window that exists.
  [[gnu::noinline]] void DeliverOther(WindowHandle window, const NativeEvent& event);
  void ResizeTo(WindowHandle window, Size client, SizeKind kind);
  // The image drawn into last of the canvas's kind is kept, so most drawing finds it at once.
  PixelImage* Image(Canvas canvas) {
    const LastImage& last = lastImages_[canvas.kind == Canvas::Kind::Window ? 0 : 1];
    return last.image != nullptr && last.id == canvas.id ? last.image : LookUpImage(canvas);
  }
  PixelImage* LookUpImage(Canvas canvas);
  // A window or surface made or gone: the images kept for drawing are looked up again.
  void ForgetImages() { lastImages_[0] = lastImages_[1] = {}; }
  Size CellOf(FontHandle font) const;

  std::unique_ptr<EventSource> source_;
  ScriptedEvents* script_ = nullptr;
  bool userLeft_ = false;
  std::map<WindowHandle, Window> windows_;
  std::map<SurfaceHandle, PixelImage> surfaces_;
  // The image drawn into last, of a window and of a surface; none when not looked up since the
  // windows or surfaces changed.
  struct LastImage {
    std::uint32_t id = 0;
    PixelImage* image = nullptr;
  };
  LastImage lastImages_[2];
  Size systemCell_{1, 1};
  std::vector<Size> fonts_;  // cell sizes of the fonts after the system font
  CaretState caret_;
  std::optional<std::string> clipboardText_;
  std::optional<PixelImage> clipboardPicture_;
  std::vector<MessageBoxRequest> boxes_;
  std::deque<MessageBoxResult> answers_;
  std::vector<HelpTopic> helpTopics_;
  std::vector<std::string> closedHelpFiles_;
  std::vector<Point> conversionPlacements_;
  std::vector<SystemMenuOpening> menuOpenings_;
  int beeps_ = 0;
  DrawingCounts counts_;
  std::function<Rgb(Rgb)> nearest_;
  bool allocationsFail_ = false;
  bool clipboardOpenFails_ = false;
  bool surfacesFail_ = false;
  bool helpAvailable_ = true;
  bool inputMethod_ = false;
  ShowState startupShow_ = ShowState::Normal;
};

}  // namespace tavorix::platform
