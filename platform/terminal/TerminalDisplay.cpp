#include "platform/terminal/TerminalDisplay.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/TerminalBackend.h"

namespace tavorix::platform::terminal {
namespace {

constexpr Rgb kBlack{0, 0, 0};
// Cells a surface may have at most: far beyond any screen, short of exhausting memory.
constexpr std::int64_t kLargestSurface = std::int64_t{1} << 24;
// Reads gathered by one poll at most, so that a flood of input cannot hold the program up.
constexpr int kReadsPerPoll = 16;
constexpr auto kInputCheckInterval = std::chrono::milliseconds(2);

// Presses, releases and the wheel reported in SGR form for the whole run; motion is not asked for.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
// A second press of the same button at the same cell within this time is a double click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);

std::string SetupSequence(const TerminalTraits& traits) {
  std::string setup;
  // The alternate screen keeps the user's screen for afterwards; the title stack keeps the title.
  if (!traits.linuxConsole) setup += "\x1b[?1049h\x1b[22;0t";
  setup += "\x1b[?7l\x1b[?2004h\x1b[0m\x1b[?25l";
  setup += kMouseOn;
  return setup;
}

std::string RestoreSequence(const TerminalTraits& traits) {
  std::string restore;
  restore += kMouseOff;
  restore += "\x1b[?2004l\x1b[0m";
  // The terminal's own cursor shape again, in place of the caret's bar.
  if (!traits.linuxConsole) restore += "\x1b[0 q";
  restore += traits.linuxConsole ? "\x1b[H\x1b[2J" : "\x1b[?1049l\x1b[23;0t";
  // Modes after the switch back, for terminals that keep them per screen.
  restore += "\x1b[?7h\x1b[?25h";
  return restore;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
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

bool Visible(ShowState show) {
  return show != ShowState::Hide && show != ShowState::Minimized;
}

SizeKind KindOf(ShowState show) {
  if (show == ShowState::Maximized) return SizeKind::Maximized;
  if (show == ShowState::Minimized) return SizeKind::Minimized;
  return SizeKind::Restored;
}

// The character set that the name of a locale that is not installed asks for ("ja_JP.UTF-8",
// "ja_JP.eucJP"): the terminal uses it all the same.
std::string CodesetOfLocaleName(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    if (c != '-' && c != '_')
      plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (plain.find("utf8") != std::string::npos) return "UTF-8";
  if (plain.find("eucjp") != std::string::npos) return "EUC-JP";
  if (plain.find("sjis") != std::string::npos || plain.find("shiftjis") != std::string::npos) {
    return "SHIFT_JIS";
  }
  return "ANSI_X3.4-1968";
}

}  // namespace

TerminalTraits DetectTerminalTraits() {
  TerminalTraits traits;
  // The locale the environment asks for, without changing the process's own.
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    traits.codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
  } else {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      name = std::getenv(variable);
      if (name != nullptr && *name != '\0') break;
    }
    traits.codeset = CodesetOfLocaleName(name != nullptr ? name : "");
  }
  const char* term = std::getenv("TERM");
  traits.depth = ChooseColorDepth(std::getenv("COLORTERM"), term);
  traits.linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  return traits;
}

TerminalDisplay::TerminalDisplay(std::unique_ptr<TerminalSession> session, TerminalTraits traits)
    : session_(std::move(session)),
      traits_(std::move(traits)),
      glyphs_(GlyphTable::Build(traits_.codeset)),
      shadow_(glyphs_, traits_.depth, !traits_.linuxConsole),
      decoder_(traits_.codeset),
      toTerminal_(traits_.codeset.c_str(), "CP932") {
  screen_ = session_->QuerySize();
  frame_ = CellCanvas(screen_, kBlack);
  entered_ = session_->Enter(SetupSequence(traits_), RestoreSequence(traits_));
}

TerminalDisplay::~TerminalDisplay() {
  if (entered_) Flush();
}

// --- Events ------------------------------------------------------------------------------------

void TerminalDisplay::PollEvents() {
  Flush();
  // The terminal is looked at every few milliseconds at most: a program that polls after every
  // few statements would otherwise spend its time asking.
  const auto now = std::chrono::steady_clock::now();
  if (events_.empty() && now < nextInputCheck_) return;
  nextInputCheck_ = now + kInputCheckInterval;
  Pump(Deadline::After(0));
}

bool TerminalDisplay::WaitEvents(const Deadline& deadline) {
  for (;;) {
    Flush();
    // Once the terminal is gone nothing can come again: a wait without limit gives up.
    if (inputEnded_ && deadline.IsNever()) return Pump(Deadline::After(0));
    if (Pump(deadline)) return true;
    if (deadline.Passed()) return false;
  }
}

bool TerminalDisplay::Pump(const Deadline& deadline) {
  const int before = posted_;
  if (ReadInput(deadline)) {
    for (int reads = 1; reads < kReadsPerPoll && ReadInput(Deadline::After(0)); ++reads) {
    }
  }
  while (!events_.empty()) {
    const InputEvent event = events_.front();
    events_.pop_front();
    Deliver(event);
  }
  return posted_ != before;
}

bool TerminalDisplay::ReadInput(const Deadline& deadline) {
  using Clock = KeyDecoder::Clock;
  // A waiting Escape is taken as the key alone at its own deadline, if that comes first.
  Deadline wait = deadline;
  if (const auto escape = decoder_.Deadline()) wait = wait.Sooner(Deadline::At(*escape));
  pollfd fds[2] = {{inputEnded_ ? -1 : session_->InputDescriptor(), POLLIN, 0},
                   {session_->SignalDescriptor(), POLLIN, 0}};
  const bool ready = poll(fds, 2, wait.TimeoutMs()) > 0;
  if (ready) {
    if (fds[1].revents != 0) {
      for (const int signal : session_->TakeSignals()) HandleSignal(signal);
    }
    if (fds[0].revents != 0) {
      bool ended = false;
      const std::string bytes = session_->Read(ended);
      std::vector<InputEvent> decoded;
      decoder_.Feed(bytes, Clock::now(), decoded);
      events_.insert(events_.end(), decoded.begin(), decoded.end());
      if (ended) {
        inputEnded_ = true;
        RequestClose();
      }
    }
  }
  std::vector<InputEvent> expired;
  decoder_.Expire(Clock::now(), expired);
  events_.insert(events_.end(), expired.begin(), expired.end());
  return ready;
}

void TerminalDisplay::HandleSignal(int signal) {
  switch (signal) {
    case SIGWINCH: Resized(); break;
    case SIGHUP:
    case SIGTERM: RequestClose(); break;
    case SIGINT: events_.push_back(InputEvent::Character(3)); break;  // the break, as Ctrl+C
    case SIGCONT:
      // Back from the shell: the terminal shows what the shell left, in the modes it left.
      if (const WindowHandle shown = Displayed()) ShowTitle(shown);
      shadow_.Forget();
      dirty_ = true;
      Resized();
      break;
    default: break;
  }
}

void TerminalDisplay::Resized() {
  const Size size = session_->QuerySize();
  shadow_.Forget();
  hints_.clear();
  dirty_ = true;
  resizedDuringModal_ = true;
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

void TerminalDisplay::RequestClose() {
  // The user closed the terminal, or asked the program to end: as closing its window.
  if (closing_) return;
  closing_ = true;
  if (windows_.empty()) return;
  platform_->Native().Close(windows_.begin()->first);
  ++posted_;
}

void TerminalDisplay::Deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::Character: {
      const WindowHandle window = InputWindow();
      if (window == 0) return;
      if (event.code > 0xFF)
        platform_->Native().Character(window, static_cast<std::uint8_t>(event.code >> 8));
      platform_->Native().Character(window, static_cast<std::uint8_t>(event.code & 0xFF));
      ++posted_;
      return;
    }
    case InputKind::Unconvertible: Beep(); return;
    case InputKind::Key: PostKey(InputWindow(), event); return;
    case InputKind::Wheel:
      if (const WindowHandle window = Displayed()) {
        platform_->Native().Scroll(window, event.bar, static_cast<ScrollRequest>(event.code), 0);
        ++posted_;
      }
      return;
    case InputKind::SystemMenu: RunSystemMenu(Displayed()); return;
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: PostButton(event); return;
  }
}

void TerminalDisplay::PostButton(const InputEvent& event) {
  const WindowHandle window = Displayed();
  if (window == 0) return;
  const bool left = static_cast<MouseButton>(event.code) == MouseButton::Left;
  MessageKind kind = left ? MessageKind::LButtonUp : MessageKind::RButtonUp;
  if (event.kind == InputKind::ButtonDown) {
    const auto now = std::chrono::steady_clock::now();
    const bool second = lastPress_ && lastPress_->window == window &&
                        lastPress_->button == event.code && lastPress_->cell == event.Cell() &&
                        now - lastPress_->time <= kDoubleClickTime &&
                        (platform_->Windows().GetClassStyle(window) & kClassDoubleClicks) != 0;
    if (second) {
      // A third press starts over with a plain press.
      lastPress_.reset();
      kind = left ? MessageKind::LButtonDoubleClick : MessageKind::RButtonDoubleClick;
    } else {
      lastPress_ = Press{window, event.code, event.Cell(), now};
      kind = left ? MessageKind::LButtonDown : MessageKind::RButtonDown;
    }
  }
  // A cell of the terminal is a pixel of the client area.
  platform_->Native().Mouse(window, kind, event.Cell());
  ++posted_;
}

void TerminalDisplay::PostKey(WindowHandle window, const InputEvent& event) {
  if (window == 0) return;
  const bool shift = (event.modifiers & kModifierShift) != 0;
  const bool control = (event.modifiers & kModifierControl) != 0;
  const bool alt = (event.modifiers & kModifierAlt) != 0;
  // Keys pressed with Alt, and F10, are system keys.
  const bool system = alt || event.code == kKeyF10;
  if (shift) platform_->Native().Key(window, kKeyShift, true, false);
  if (control) platform_->Native().Key(window, kKeyControl, true, false);
  if (alt) platform_->Native().Key(window, kKeyMenu, true, true);
  platform_->Native().Key(window, event.code, true, system);
  if (event.code == kKeyEscape && !alt) platform_->Native().Character(window, 27);
  platform_->Native().Key(window, event.code, false, system);
  if (alt) platform_->Native().Key(window, kKeyMenu, false, false);
  if (control) platform_->Native().Key(window, kKeyControl, false, false);
  if (shift) platform_->Native().Key(window, kKeyShift, false, false);
  ++posted_;
}

WindowHandle TerminalDisplay::Displayed() const {
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
    const auto found = windows_.find(*it);
    if (found != windows_.end() && Visible(found->second.show)) return *it;
  }
  return 0;
}

WindowHandle TerminalDisplay::InputWindow() const {
  const WindowHandle focus = platform_->Windows().GetFocus();
  return focus != 0 ? focus : Displayed();
}

// --- Windows -----------------------------------------------------------------------------------

void TerminalDisplay::WindowCreated(WindowHandle window, const CreateParams& params) {
  Window& created = windows_[window];
  created.cells = CellCanvas(screen_, kBlack);
  created.title = params.title;
}

void TerminalDisplay::WindowDestroyed(WindowHandle window) {
  const bool wasShown = Displayed() == window;
  windows_.erase(window);
  std::erase(shownOrder_, window);
  if (wasShown) {
    dirty_ = true;
    hints_.clear();
    if (const WindowHandle next = Displayed()) ShowTitle(next);
  }
}

void TerminalDisplay::TitleChanged(WindowHandle window, std::string_view title) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  found->second.title = title;
  if (Displayed() == window) ShowTitle(window);
}

void TerminalDisplay::MoveWindow(WindowHandle window, Rect /*windowRect*/) {
  // A terminal cannot be moved or sized from inside: the window keeps the terminal's size.
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  ReportSize(window, found->second.reported.value_or(SizeKind::Restored));
}

void TerminalDisplay::ShowWindow(WindowHandle window, ShowState state) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  const WindowHandle before = Displayed();
  found->second.show = state;
  if (state != ShowState::Hide) {
    std::erase(shownOrder_, window);
    shownOrder_.push_back(window);
    if (found->second.reported != KindOf(state)) ReportSize(window, KindOf(state));
  }
  if (Displayed() != before) {
    dirty_ = true;
    hints_.clear();
    if (const WindowHandle shown = Displayed()) ShowTitle(shown);
  }
}

void TerminalDisplay::ReportSize(WindowHandle window, SizeKind kind) {
  windows_[window].reported = kind;
  platform_->Native().Resize(window, kind == SizeKind::Minimized ? Size{} : screen_, kind);
  ++posted_;
}

void TerminalDisplay::ShowTitle(WindowHandle window) {
  if (traits_.linuxConsole) return;
  pending_ += "\x1b]2;";
  pending_ += ToTerminalText(windows_[window].title);
  pending_ += '\a';
}

std::string TerminalDisplay::ToTerminalText(std::string_view cp932) {
  // Control bytes are left out, so that no text can end the sequence that carries it.
  std::string printable;
  for (const char byte : cp932) {
    const auto b = static_cast<std::uint8_t>(byte);
    printable += b < 0x20 || b == 0x7F ? '?' : byte;
  }
  return ConvertCodePage932Text(toTerminal_, printable, "?");
}

// --- Drawing -----------------------------------------------------------------------------------

Size TerminalDisplay::TextExtent(FontHandle /*font*/, std::string_view bytes) {
  return {static_cast<std::int32_t>(bytes.size()), 1};
}

CellCanvas* TerminalDisplay::CanvasOf(Canvas canvas) {
  if (canvas.kind == Canvas::Kind::Window) {
    const auto found = windows_.find(canvas.id);
    return found == windows_.end() ? nullptr : &found->second.cells;
  }
  const auto found = surfaces_.find(canvas.id);
  return found == surfaces_.end() ? nullptr : &found->second;
}

void TerminalDisplay::NoteDrawn(Canvas canvas) {
  if (canvas.kind == Canvas::Kind::Window && canvas.id == Displayed()) dirty_ = true;
}

std::int32_t TerminalDisplay::DrawText(Canvas canvas, FontHandle /*font*/, Point at,
                                       std::string_view bytes, Rgb glyph, Rgb fill, bool opaque) {
  CellCanvas* cells = CanvasOf(canvas);
  if (cells == nullptr) return static_cast<std::int32_t>(bytes.size());
  NoteDrawn(canvas);
  return cells->DrawText(at, bytes, glyph, fill, opaque);
}

void TerminalDisplay::FillRect(Canvas canvas, Rect area, Rgb color) {
  if (CellCanvas* cells = CanvasOf(canvas)) {
    cells->Fill(area, color);
    NoteDrawn(canvas);
  }
}

bool TerminalDisplay::CreateSurface(SurfaceHandle surface, Size size) {
  if (size.width <= 0 || size.height <= 0 ||
      std::int64_t{size.width} * std::int64_t{size.height} > kLargestSurface) {
    return false;
  }
  surfaces_[surface] = CellCanvas(size, kBlack);
  return true;
}

void TerminalDisplay::DestroySurface(SurfaceHandle surface) {
  surfaces_.erase(surface);
}

void TerminalDisplay::CopyPixels(Canvas destination, Rect area, Canvas source, Point sourceOrigin) {
  CellCanvas* target = CanvasOf(destination);
  const CellCanvas* from = CanvasOf(source);
  if (target == nullptr || from == nullptr) return;
  target->CopyFrom(area, *from, sourceOrigin);
  NoteDrawn(destination);
}

void TerminalDisplay::ScrollPixels(WindowHandle window, Rect area, std::int32_t dx,
                                   std::int32_t dy) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  found->second.cells.Move(area, dx, dy);
  if (window != Displayed()) return;
  dirty_ = true;
  // Whole rows moved up or down: the terminal can move them itself.
  if (dx != 0 || dy == 0 || area.left > 0) return;
  if (!hints_.empty() && hints_.back().top == area.top && hints_.back().bottom == area.bottom &&
      (hints_.back().dy < 0) == (dy < 0)) {
    hints_.back().dy += dy;
  } else {
    hints_.push_back({area.top, area.bottom, dy});
  }
}

void TerminalDisplay::CaretChanged(const CaretState& caret) {
  caret_ = caret;
  dirty_ = true;
}

void TerminalDisplay::SetClipboardText(std::string bytes) {
  if (traits_.linuxConsole) return;
  // The clipboard of the terminal's system holds text with line feeds, ended where a zero is.
  if (const auto end = bytes.find('\0'); end != std::string::npos) bytes.resize(end);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  pending_ += "\x1b]52;c;";
  pending_ += Base64(ConvertCodePage932Text(toTerminal_, text, "?"));
  pending_ += '\a';
}

// --- Output ------------------------------------------------------------------------------------

void TerminalDisplay::Flush() {
  if (!dirty_ && pending_.empty()) return;
  std::string out;
  out.swap(pending_);
  // With nothing to show (the program has closed its window) the terminal keeps its last
  // picture until the program shows something again or ends.
  if (dirty_ && (Displayed() != 0 || !overlays_.empty())) {
    Compose();
    shadow_.Flush(frame_, hints_, CursorPosition(), out);
  }
  hints_.clear();
  dirty_ = false;
  session_->Write(out);
}

void TerminalDisplay::Compose() {
  if (frame_.GetSize() != screen_) frame_ = CellCanvas(screen_, kBlack);
  const Rect all{0, 0, screen_.width, screen_.height};
  const auto shown = windows_.find(Displayed());
  if (shown == windows_.end() || shown->second.cells.GetSize() != screen_) frame_.Fill(all, kBlack);
  if (shown != windows_.end()) frame_.CopyFrom(all, shown->second.cells, {0, 0});
  for (const Overlay& overlay : overlays_) {
    frame_.CopyFrom({overlay.origin.x, overlay.origin.y, overlay.origin.x + overlay.cells.Width(),
                     overlay.origin.y + overlay.cells.Height()},
                    overlay.cells, {0, 0});
  }
  frame_.SettleHalves();
}

std::optional<Point> TerminalDisplay::CursorPosition() const {
  if (!overlays_.empty() || caret_.owner == 0 || caret_.owner != Displayed() || !caret_.visible) {
    return std::nullopt;
  }
  return caret_.position;
}

}  // namespace tavorix::platform::terminal

namespace tavorix::platform {

std::unique_ptr<Backend> CreateTerminalBackend() {
  auto session = terminal::TerminalSession::Open();
  if (!session) return nullptr;
  auto display = std::make_unique<terminal::TerminalDisplay>(std::move(session),
                                                             terminal::DetectTerminalTraits());
  if (!display->Entered()) return nullptr;
  return display;
}

}  // namespace tavorix::platform
