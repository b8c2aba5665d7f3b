/*
 * Draws into one cell canvas per window or surface and turns the changes into terminal output a
 * frame at a time. Drawing calls touch only the canvases and note which rows of the displayed
 * window changed; WriteFrame then composes those rows, or the whole screen with its overlays, into
 * frame_ and lets shadow_ produce the bytes. Title, bell and clipboard sequences gather in
 * pending_ and go out ahead of the picture in the same write. A new size, overlay or displayed
 * window invalidates the row marks and scroll hints together. Attach has to come before windows
 * are shown, moved or resized, since size reports go through platform_.
 */
#include "platform/terminal/TerminalOutput.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/Platform.h"
#include "platform/terminal/TerminalOverlays.h"

namespace tavorix::platform::terminal {
namespace {

constexpr Rgb kBlack{0, 0, 0};
// Cells a surface may have at most: far beyond any screen, short of exhausting memory.
constexpr std::int64_t kLargestSurface = std::int64_t{1} << 24;

// Takes three bytes as a 24-bit group and writes it as four 6-bit digits, with '=' for each digit
// that has no byte behind it. "Hi" is 0x48 0x69, the group 0x486900, the digits 18, 6 and 36, and
// so "SGk=".
std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which
    // would overwrite the bits of the bytes before it in the group.
    std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// A minimized window counts as not visible although ShowWindow keeps it in shownOrder_; Displayed
// relies on this to pass over it.
bool Visible(ShowState show) {
  return show != ShowState::Hide && show != ShowState::Minimized;
}

SizeKind KindOf(ShowState show) {
  if (show == ShowState::Maximized) return SizeKind::Maximized;
  if (show == ShowState::Minimized) return SizeKind::Minimized;
  return SizeKind::Restored;
}

}  // namespace

// frame_ is sized from screen_, so screen_ has to stay declared before it in the class: members
// are initialised in the order of their declaration. The session and the glyph table are held by
// reference and must outlive this object.
TerminalOutput::TerminalOutput(TerminalSession& session, const TerminalTraits& traits,
                               const GlyphTable& glyphs)
    : session_(session),
      glyphs_(glyphs),
      depth_(traits.depth),
      linuxConsole_(traits.linuxConsole),
      shadow_(glyphs, traits.depth, !traits.linuxConsole),
      toTerminal_(traits.codeset.c_str(), "CP932"),
      screen_(session.QuerySize()),
      frame_(screen_, kBlack) {}

// --- What is shown -----------------------------------------------------------------------------

WindowHandle TerminalOutput::Displayed() const {
  // Hiding a window leaves its entry in shownOrder_, so being last there is not enough. With the
  // order 1, 2, 3 and window 3 hidden or minimized, the answer is 2.
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
    const auto found = windows_.find(*it);
    if (found != windows_.end() && Visible(found->second.show)) return *it;
  }
  return 0;
}

WindowHandle TerminalOutput::OldestWindow() const {
  // The map is sorted by handle, so this is the lowest handle; it is the oldest window as long as
  // handles are given out in rising order.
  return windows_.empty() ? 0 : windows_.begin()->first;
}

std::optional<ShowState> TerminalOutput::ShowStateOf(WindowHandle window) const {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return std::nullopt;
  return found->second.show;
}

void TerminalOutput::Resized() {
  const Size size = session_.QuerySize();
  // Done before the sizes are compared, so that the screen is written again even when the size
  // turns out to be the same.
  shadow_.Forget();
  MarkWholeFrame();
  if (size == screen_) return;
  screen_ = size;
  for (auto& [handle, window] : windows_) {
    window.cells.Resize(size, kBlack);
    if (Visible(window.show)) {
      ReportSize(handle, KindOf(window.show));
    } else {
      window.reported.reset();  // told when it is shown again
    }
  }
}

void TerminalOutput::Retake() {
  if (const WindowHandle shown = Displayed()) ShowTitle(shown);
  shadow_.Forget();
  MarkWholeFrame();
}

// --- Windows -----------------------------------------------------------------------------------

void TerminalOutput::WindowCreated(WindowHandle window, const CreateParams& params) {
  Window& created = windows_[window];
  // The canvas has the screen's size because Compose copies single rows only when the two sizes
  // agree. The window starts hidden and enters shownOrder_ with its first ShowWindow.
  created.cells = CellCanvas(screen_, kBlack);
  created.title = params.title;
}

void TerminalOutput::WindowDestroyed(WindowHandle window) {
  const bool wasShown = Displayed() == window;
  // What the window drew last is shown before it goes: it stays until something else is shown.
  if (wasShown) WriteFrame();
  // Both containers are cleaned before DisplayedChanged, which asks Displayed again and so finds
  // the window beneath, if there is one.
  windows_.erase(window);
  std::erase(shownOrder_, window);
  if (wasShown) DisplayedChanged();
}

void TerminalOutput::TitleChanged(WindowHandle window, std::string_view title) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // Kept in code page 932 and converted when written; a title set while another window is on top
  // appears once this one is displayed.
  found->second.title = title;
  if (Displayed() == window) ShowTitle(window);
}

void TerminalOutput::MoveWindow(WindowHandle window, Rect /*windowRect*/) {
  // A terminal cannot be moved or sized from inside: the window keeps the terminal's size.
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // The size is reported even though it did not change. A window moved before it is first shown is
  // recorded as Restored here, so showing it in a restored state sends no second report.
  ReportSize(window, found->second.reported.value_or(SizeKind::Restored));
}

void TerminalOutput::ShowWindow(WindowHandle window, ShowState state) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  const WindowHandle before = Displayed();
  found->second.show = state;
  if (state != ShowState::Hide) {
    std::erase(shownOrder_, window);
    shownOrder_.push_back(window);
    // An empty `reported` differs from every kind, so a window is told its size at its first
    // showing, and again after the terminal was resized while it was hidden or minimized.
    if (found->second.reported != KindOf(state)) ReportSize(window, KindOf(state));
  }
  if (Displayed() != before) DisplayedChanged();
}

void TerminalOutput::OpenSystemMenu(WindowHandle window, std::optional<Point> at) {
  // A window's client area fills the terminal: its pixels are the terminal's cells.
  if (menus_ != nullptr && window == Displayed()) menus_->RunSystemMenu(window, at);
}

void TerminalOutput::DisplayedChanged() {
  MarkWholeFrame();
  if (const WindowHandle shown = Displayed()) ShowTitle(shown);
}

void TerminalOutput::MarkWholeFrame() {
  wholeFrame_ = true;
  hints_.clear();
  dirty_ = true;
}

void TerminalOutput::ReportSize(WindowHandle window, SizeKind kind) {
  // Callers pass handles already found in windows_; the index operator would create an entry for
  // an unknown one.
  windows_[window].reported = kind;
  platform_->Native().Resize(window, kind == SizeKind::Minimized ? Size{} : screen_, kind);
}

void TerminalOutput::ShowTitle(WindowHandle window) {
  if (linuxConsole_) return;
  pending_ += "\x1b]2;";
  pending_ += ToTerminalText(windows_[window].title);
  pending_ += '\a';
}

std::string TerminalOutput::ToTerminalText(std::string_view cp932) {
  // Control bytes are left out, so that no text can end the sequence that carries it.
  std::string printable;
  for (const char byte : cp932) {
    const auto b = static_cast<std::uint8_t>(byte);
    // Replacing byte by byte cannot split a double-byte character: the second bytes of code page
    // 932 start at 0x40 and leave out 0x7F.
    printable += b < 0x20 || b == 0x7F ? '?' : byte;
  }
  return ConvertCodePage932Text(toTerminal_, printable, "?");
}

// --- Drawing -----------------------------------------------------------------------------------

Size TerminalOutput::TextExtent(FontHandle /*font*/, std::string_view bytes) {
  // One byte is one cell: a double-byte character takes two columns, as it does on the canvas.
  return {static_cast<std::int32_t>(bytes.size()), 1};
}

// The pointer goes into a map node, so it stays valid while other windows or surfaces come and go,
// but not past the erasure of its own entry.
CellCanvas* TerminalOutput::CanvasOf(Canvas canvas) {
  if (canvas.kind == Canvas::Kind::Window) {
    const auto found = windows_.find(canvas.id);
    return found == windows_.end() ? nullptr : &found->second.cells;
  }
  const auto found = surfaces_.find(canvas.id);
  return found == surfaces_.end() ? nullptr : &found->second;
}

void TerminalOutput::NoteDrawn(Canvas canvas, Rect area) {
  // Drawing on a hidden window or a surface needs no mark: a window is composed whole when it
  // becomes the displayed one, and a surface reaches the screen through CopyPixels.
  if (canvas.kind != Canvas::Kind::Window || canvas.id != Displayed()) return;
  dirty_ = true;
  MarkRows(area.top, area.bottom);
}

// Takes the rows from top up to but not including bottom, cut to the screen: -2 to 30 on 24 rows
// marks 0 to 23.
void TerminalOutput::MarkRows(std::int32_t top, std::int32_t bottom) {
  changedRows_.resize(static_cast<std::size_t>(std::max(screen_.height, 0)), 0);
  top = std::max(top, 0);
  bottom = std::min(bottom, screen_.height);
  for (std::int32_t y = top; y < bottom; ++y) changedRows_[static_cast<std::size_t>(y)] = 1;
}

std::int32_t TerminalOutput::DrawText(Canvas canvas, FontHandle /*font*/, Point at,
                                      std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  CellCanvas* cells = CanvasOf(canvas);
  if (cells == nullptr) return static_cast<std::int32_t>(bytes.size());
  NoteDrawn(canvas, {at.x, at.y, at.x + static_cast<std::int32_t>(bytes.size()), at.y + 1});
  return cells->DrawText(at, bytes, glyph, fill, opaque);
}

void TerminalOutput::FillRect(Canvas canvas, Rect area, Rgb color) {
  if (CellCanvas* cells = CanvasOf(canvas)) {
    cells->Fill(area, color);
    NoteDrawn(canvas, area);
  }
}

bool TerminalOutput::CreateSurface(SurfaceHandle surface, Size size) {
  // The product is taken in 64 bits, since 65536 by 65536 cells would overflow 32. A surface of
  // 4096 by 4096 is exactly the limit and still allowed.
  if (size.width <= 0 || size.height <= 0 ||
      std::int64_t{size.width} * std::int64_t{size.height} > kLargestSurface) {
    return false;
  }
  surfaces_[surface] = CellCanvas(size, kBlack);
  return true;
}

void TerminalOutput::DestroySurface(SurfaceHandle surface) {
  surfaces_.erase(surface);
}

void TerminalOutput::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  CellCanvas* target = CanvasOf(destination);
  const CellCanvas* from = CanvasOf(source);
  if (target == nullptr || from == nullptr) return;
  target->CopyFrom(area, *from, sourceOrigin);
  NoteDrawn(destination, area);
}

void TerminalOutput::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx,
                                  std::int32_t dy) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  found->second.cells.Move(area, dx, dy);
  if (window != Displayed()) return;
  dirty_ = true;
  // Whole rows moved up or down: the terminal can move them itself, and the rows that changed
  // before move with them.
  const bool wholeRows = dx == 0 && dy != 0 && area.left <= 0 && area.right >= screen_.width;
  if (!wholeRows || wholeFrame_) {
    MarkRows(area.top, area.bottom);
    return;
  }
  changedRows_.resize(static_cast<std::size_t>(screen_.height), 0);
  const std::int32_t top = std::max(area.top, 0);
  const std::int32_t bottom = std::min(area.bottom, screen_.height);
  std::vector<char> moved(changedRows_.begin() + top, changedRows_.begin() + bottom);
  // Each row takes the mark of the row its content came from, read from the copy because the marks
  // are overwritten on the way. Scrolling rows 0 to 4 up by one (dy -1) gives row 0 the mark of
  // row 1, while row 4 would come from row 5, outside the area, and is marked changed.
  for (std::int32_t y = top; y < bottom; ++y) {
    const std::int32_t from = y - dy;
    // A row the move uncovers keeps what it held, which the terminal does not: it is changed.
    changedRows_[static_cast<std::size_t>(y)] =
        from >= top && from < bottom ? moved[static_cast<std::size_t>(from - top)] : 1;
  }
  // Repeated scrolls of one area in one direction become a single hint: three times -1 is one -3.
  // Opposite directions stay apart, because up one and down one would add up to no move although
  // rows were lost at the edges.
  if (!hints_.empty() && hints_.back().top == area.top && hints_.back().bottom == area.bottom &&
      (hints_.back().dy < 0) == (dy < 0)) {
    hints_.back().dy += dy;
  } else {
    hints_.push_back({area.top, area.bottom, dy});
  }
}

void TerminalOutput::CaretChanged(const CaretState& caret) {
  caret_ = caret;
  // No row is marked: the flag alone makes the next frame place the cursor again.
  dirty_ = true;
}

void TerminalOutput::SetClipboardText(std::string bytes) {
  // The clipboard of the terminal's system holds text with line feeds, ended where a zero is.
  if (const auto end = bytes.find('\0'); end != std::string::npos) bytes.resize(end);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Only a carriage return directly before a line feed is dropped; one standing alone is kept.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  pending_ += "\x1b]52;c;";
  // Base64 leaves no control byte in the sequence, so the text need not pass ToTerminalText, which
  // would turn its line feeds into question marks.
  pending_ += Base64(ConvertCodePage932Text(toTerminal_, text, "?"));
  pending_ += '\a';
}

// --- Frames ------------------------------------------------------------------------------------

void TerminalOutput::WriteFrame() {
  // Set even when there turns out to be nothing to write, so WriteFramePaced counts its interval
  // from the last look.
  lastFrame_ = std::chrono::steady_clock::now();
  if (!dirty_ && pending_.empty()) return;
  std::string out;
  out.swap(pending_);
  // With nothing to show (the program has closed its window) the terminal keeps its last
  // picture until the program shows something again or ends.
  if (dirty_ && (Displayed() != 0 || !overlays_.empty())) {
    const bool whole = Compose();
    shadow_.Flush(frame_, hints_, whole ? nullptr : &changedRows_, CursorPosition(), out);
    wholeFrame_ = false;
    std::fill(changedRows_.begin(), changedRows_.end(), 0);
  }
  // Cleared also when nothing was composed. wholeFrame_ stays set in that case, so the next window
  // shown is still written in full.
  hints_.clear();
  dirty_ = false;
  session_.Write(out);
}

void TerminalOutput::WriteFramePaced() {
  if (std::chrono::steady_clock::now() - lastFrame_ >= kFrameInterval) WriteFrame();
}

void TerminalOutput::KeepLastScreen(std::vector<std::string> rows) {
  std::size_t columns = 1;
  for (const std::string& row : rows) columns = std::max(columns, row.size());
  CellCanvas kept({static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows.size())},
                  kBlack);
  // The colours do not matter, as LastScreenText reads only the characters.
  for (std::size_t y = 0; y < rows.size(); ++y) {
    kept.DrawText({0, static_cast<std::int32_t>(y)}, rows[y], kBlack, kBlack, true);
  }
  lastScreen_ = std::move(kept);
}

std::string TerminalOutput::LastScreenText() const {
  const CellCanvas& screen = lastScreen_ ? *lastScreen_ : frame_;
  std::string text;
  std::size_t shown = 0;  // the length of the text up to the last row that shows anything
  // `kept` cuts the blanks at the end of a row and `shown` the empty rows at the end of the text.
  // The rows "ab  ", "", "c", "" give "ab", an empty line and "c", each ended by CR LF.
  for (std::int32_t y = 0; y < screen.Height(); ++y) {
    const std::size_t start = text.size();
    std::size_t kept = start;
    for (std::int32_t x = 0; x < screen.Width(); ++x) {
      const Cell& cell = screen.At(x, y);
      // The left half has already written the whole double-width character.
      if (cell.part == CellPart::Right) continue;
      text += glyphs_.ForCell(cell).Text();
      if (!cell.IsBlank()) kept = text.size();
    }
    text.resize(kept);
    text += "\r\n";
    if (kept > start) shown = text.size();
  }
  text.resize(shown);
  return text;
}

bool TerminalOutput::Compose() {
  const Rect all{0, 0, screen_.width, screen_.height};
  const auto shown = windows_.find(Displayed());
  const bool fits = shown != windows_.end() && shown->second.cells.GetSize() == screen_;
  // Overlays force the whole frame each time, because changedRows_ and the hints follow only the
  // window beneath them.
  if (frame_.GetSize() != screen_ || !fits || !overlays_.empty()) wholeFrame_ = true;
  if (wholeFrame_) {
    if (frame_.GetSize() != screen_) frame_ = CellCanvas(screen_, kBlack);
    // Cells that the window does not cover would otherwise keep the previous picture.
    if (!fits) frame_.Fill(all, kBlack);
    if (shown != windows_.end()) frame_.CopyFrom(all, shown->second.cells, {0, 0});
    for (const Overlay& overlay : overlays_) {
      frame_.CopyFrom({overlay.origin.x, overlay.origin.y, overlay.origin.x + overlay.cells.Width(),
                       overlay.origin.y + overlay.cells.Height()},
                      overlay.cells, {0, 0});
    }
    frame_.SettleHalves();
    return true;
  }
  // The picture as shown moves as the window's rows did; then only the rows that changed since
  // are taken from the window again.
  for (const ScrollHint& hint : hints_)
    frame_.Move({0, hint.top, screen_.width, hint.bottom}, 0, hint.dy);
  // The marks are numbered as the rows lie after the scrolls, so the moves above have to come
  // first. From here on `shown` is a real window, since without one `fits` is false and the whole
  // frame was taken.
  changedRows_.resize(static_cast<std::size_t>(screen_.height), 0);
  for (std::int32_t y = 0; y < screen_.height; ++y) {
    if (!changedRows_[static_cast<std::size_t>(y)]) continue;
    frame_.CopyFrom({0, y, screen_.width, y + 1}, shown->second.cells, {0, y});
    frame_.SettleHalves(y, y + 1);
  }
  return false;
}

std::optional<Point> TerminalOutput::CursorPosition() const {
  // The test for owner 0 is needed because Displayed also returns 0 when no window shows, and the
  // two would match.
  if (!overlays_.empty() || caret_.owner == 0 || caret_.owner != Displayed() || !caret_.visible) {
    return std::nullopt;
  }
  return caret_.position;
}

}  // namespace tavorix::platform::terminal
