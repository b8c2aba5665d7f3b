#include "platform/terminal/TerminalInput.h"

#include <poll.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/terminal/TerminalOutput.h"

namespace tavorix::platform::terminal {
namespace {

// Reads gathered by one poll at most, so that a flood of input cannot hold the program up.
constexpr int kReadsPerPoll = 16;
constexpr auto kInputCheckInterval = std::chrono::milliseconds(2);

}  // namespace

void TerminalInput::PollEvents() {
  output_.WriteFramePaced();
  // The terminal is looked at every few milliseconds at most: a program that polls after every
  // few statements would otherwise spend its time asking. A wait that has just ended was a look.
  if (events_.empty() && std::chrono::steady_clock::now() < nextInputCheck_) return;
  Pump(Deadline::After(0));
}

bool TerminalInput::WaitEvents(const Deadline& deadline) {
  // A wait comes with the queue empty: events held for a system menu that did not open (the key
  // went to no window, or its window kept it) are delivered now, before any look at the terminal.
  if (heldForMenu_) {
    heldForMenu_ = false;
    const std::uint64_t before = platform_->Messages().Posted();
    DeliverEvents();
    if (platform_->Messages().Posted() != before) return true;
  }
  for (;;) {
    output_.WriteFrame();
    // Once the terminal is gone nothing can come again: a wait without limit gives up.
    if (inputEnded_ && deadline.IsNever()) return Pump(Deadline::After(0));
    if (Pump(deadline)) return true;
    if (deadline.Passed()) return false;
  }
}

bool TerminalInput::Pump(const Deadline& deadline) {
  const std::uint64_t before = platform_->Messages().Posted();
  // One poll for each wake-up; another look only when a read filled its buffer.
  for (int reads = 1; ReadInput(deadline) == Read::Full && reads < kReadsPerPoll; ++reads) {
  }
  DeliverEvents();
  return platform_->Messages().Posted() != before;
}

namespace {

// F10 and Alt+Space: the window's default processing opens its system menu for them.
bool OpensSystemMenu(const InputEvent& event) {
  if (event.kind == InputKind::SystemMenu) return true;
  if (event.kind != InputKind::Key) return false;
  return event.code == kKeyF10 || (event.code == kKeySpace && (event.modifiers & kModifierAlt));
}

}  // namespace

void TerminalInput::DeliverEvents() {
  while (!events_.empty() && !heldForMenu_) {
    const InputEvent event = events_.front();
    events_.pop_front();
    Deliver(event);
    // The keys that came after one that opens the system menu are the menu's, which takes the
    // keys waiting behind its own: they stay here until the menu asks for input.
    heldForMenu_ = OpensSystemMenu(event);
  }
}

TerminalInput::Read TerminalInput::ReadInput(const Deadline& deadline) {
  using Clock = KeyDecoder::Clock;
  // A waiting Escape is taken as the key alone at its own deadline, if that comes first.
  Deadline wait = deadline;
  if (const auto escape = decoder_.Deadline()) wait = wait.Sooner(Deadline::At(*escape));
  pollfd fds[2] = {{inputEnded_ ? -1 : session_.InputDescriptor(), POLLIN, 0},
                   {session_.SignalDescriptor(), POLLIN, 0}};
  const bool ready = poll(fds, 2, wait.TimeoutMs()) > 0;
  nextInputCheck_ = std::chrono::steady_clock::now() + kInputCheckInterval;
  Read read = ready ? Read::Some : Read::Nothing;
  if (ready) {
    if (fds[1].revents != 0) {
      for (const int signal : session_.TakeSignals()) HandleSignal(signal);
    }
    if (fds[0].revents != 0) {
      bool ended = false;
      const std::string bytes = session_.Read(ended);
      if (bytes.size() == TerminalSession::kReadSize) read = Read::Full;
      std::vector<InputEvent> decoded;
      decoder_.Feed(bytes, Clock::now(), decoded);
      events_.insert(events_.end(), decoded.begin(), decoded.end());
      if (ended) {
        inputEnded_ = true;
        hungUp_ = true;
        RequestClose();
      }
    }
  }
  std::vector<InputEvent> expired;
  decoder_.Expire(Clock::now(), expired);
  events_.insert(events_.end(), expired.begin(), expired.end());
  return read;
}

ModalInput TerminalInput::NextModalInput() {
  heldForMenu_ = false;
  for (;;) {
    if (!events_.empty()) {
      const InputEvent event = events_.front();
      events_.pop_front();
      return {ModalInput::Kind::Event, event};
    }
    if (closing_) return {ModalInput::Kind::Closed, {}};
    if (resizedDuringModal_) {
      resizedDuringModal_ = false;
      return {ModalInput::Kind::Resized, {}};
    }
    output_.WriteFrame();
    ReadInput(Deadline::Never());
  }
}

void TerminalInput::HandleSignal(int signal) {
  switch (signal) {
    case SIGWINCH:
      output_.Resized();
      resizedDuringModal_ = true;
      break;
    case SIGHUP:
      hungUp_ = true;
      RequestClose();
      break;
    case SIGTERM: RequestClose(); break;
    case SIGINT: events_.push_back(InputEvent::Character(3)); break;  // the break, as Ctrl+C
    case SIGCONT:
      // Back from the shell: the terminal shows what the shell left, in the modes it left.
      output_.Retake();
      output_.Resized();
      resizedDuringModal_ = true;
      break;
    default: break;
  }
}

void TerminalInput::RequestClose() {
  // The user closed the terminal, or asked the program to end: as closing its window.
  if (closing_) return;
  closing_ = true;
  if (const WindowHandle oldest = output_.OldestWindow()) platform_->Native().Close(oldest);
}

void TerminalInput::Deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::Character: {
      const WindowHandle window = InputWindow();
      if (window == 0) return;
      NativeEvents& native = platform_->Native();
      if (event.code > 0xFF) native.Character(window, static_cast<std::uint8_t>(event.code >> 8));
      native.Character(window, static_cast<std::uint8_t>(event.code & 0xFF));
      return;
    }
    case InputKind::Unconvertible: output_.Bell(); return;
    case InputKind::Key: PostKey(InputWindow(), event); return;
    case InputKind::Wheel:
      if (const WindowHandle window = output_.Displayed()) {
        platform_->Native().Scroll(window, event.bar, static_cast<ScrollRequest>(event.code), 0);
      }
      return;
    // Alt+Space, which the window system's default processing takes for its system menu.
    case InputKind::SystemMenu:
      PostKey(InputWindow(), InputEvent::Key(kKeySpace, kModifierAlt));
      return;
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: PostButton(event); return;
  }
}

void TerminalInput::PostButton(const InputEvent& event) {
  const WindowHandle window = output_.Displayed();
  if (window == 0) return;
  const bool left = static_cast<MouseButton>(event.code) == MouseButton::Left;
  MessageKind kind = left ? MessageKind::LButtonUp : MessageKind::RButtonUp;
  if (event.kind == InputKind::ButtonDown) {
    const bool takesDoubleClicks =
        (platform_->Windows().GetClassStyle(window) & kClassDoubleClicks) != 0;
    if (clicks_.Press(window, event.code, event.Cell(), DoubleClick::Clock::now(),
                      takesDoubleClicks)) {
      kind = left ? MessageKind::LButtonDoubleClick : MessageKind::RButtonDoubleClick;
    } else {
      kind = left ? MessageKind::LButtonDown : MessageKind::RButtonDown;
    }
  }
  // A cell of the terminal is a pixel of the client area.
  platform_->Native().Mouse(window, kind, event.Cell());
}

void TerminalInput::PostKey(WindowHandle window, const InputEvent& event) {
  if (window == 0) return;
  const bool shift = (event.modifiers & kModifierShift) != 0;
  const bool control = (event.modifiers & kModifierControl) != 0;
  const bool alt = (event.modifiers & kModifierAlt) != 0;
  // Keys pressed with Alt, and F10, are system keys.
  const bool system = alt || event.code == kKeyF10;
  NativeEvents& native = platform_->Native();
  if (shift) native.Key(window, kKeyShift, true, false);
  if (control) native.Key(window, kKeyControl, true, false);
  if (alt) native.Key(window, kKeyMenu, true, true);
  native.Key(window, event.code, true, system);
  if (event.code == kKeyEscape && !alt) native.Character(window, 27);
  native.Key(window, event.code, false, system);
  if (alt) native.Key(window, kKeyMenu, false, false);
  if (control) native.Key(window, kKeyControl, false, false);
  if (shift) native.Key(window, kKeyShift, false, false);
}

WindowHandle TerminalInput::InputWindow() const {
  const WindowHandle focus = platform_->Windows().GetFocus();
  return focus != 0 ? focus : output_.Displayed();
}

}  // namespace tavorix::platform::terminal
