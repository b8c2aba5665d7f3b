// What comes in from the terminal: the bytes typed, pasted or reported (decoded into input events)
// and the session's signals. Each becomes the native event it means for the window shown or
// focused, so the waits of the message queue end when one came; a box waiting for a key takes
// them as they are instead.
#pragma once

#include <chrono>
#include <deque>

#include "platform/Backend.h"
#include "platform/terminal/DoubleClick.h"
#include "platform/terminal/InputEvent.h"
#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/TerminalSession.h"

namespace tavorix::platform::terminal {

class TerminalOutput;

// What a box waiting for a key gets next.
struct ModalInput {
  enum class Kind : std::uint8_t { Event, Resized, Closed } kind;
  InputEvent event;
};

class TerminalInput final : public EventBackend {
 public:
  TerminalInput(TerminalSession& session, const std::string& codeset, TerminalOutput& output)
      : session_(session), decoder_(codeset), output_(output) {}

  void Attach(Platform& platform) { platform_ = &platform; }

  void PollEvents() override;
  bool WaitEvents(const Deadline& deadline) override;

  // Whether the terminal was closed (SIGHUP, or its input ended).
  bool HungUp() const { return hungUp_; }

  // A box starts waiting: a change of the terminal's size before it does not concern it.
  void BeginModal() { resizedDuringModal_ = false; }
  // The next input event for a box, waiting for it; or that the terminal changed its size, or
  // that the user is closing the program.
  ModalInput NextModalInput();

 private:
  // Waits until the deadline at most for input or a signal and turns what came into messages.
  // Returns true when a message was posted.
  bool Pump(const Deadline& deadline);
  // What one look at the terminal found: nothing, something, or a read that filled its buffer
  // (more may be waiting).
  enum class Read : std::uint8_t { Nothing, Some, Full };
  // Waits until the deadline at most for input or a signal, with one poll; decoded input is
  // queued in `events_`.
  Read ReadInput(const Deadline& deadline);
  void HandleSignal(int signal);
  void RequestClose();
  // Turns the queued input events into messages, in order, up to a key that opens the system
  // menu.
  void DeliverEvents();
  void Deliver(const InputEvent& event);
  void PostKey(WindowHandle window, const InputEvent& event);
  void PostButton(const InputEvent& event);
  // The focused window, else the one shown.
  WindowHandle InputWindow() const;

  TerminalSession& session_;
  KeyDecoder decoder_;
  TerminalOutput& output_;
  Platform* platform_ = nullptr;
  std::deque<InputEvent> events_;
  DoubleClick clicks_;
  bool inputEnded_ = false;
  bool closing_ = false;
  bool hungUp_ = false;
  bool resizedDuringModal_ = false;
  // Input after a system-menu key waits in `events_` for the menu (or the next wait).
  bool heldForMenu_ = false;
  std::chrono::steady_clock::time_point nextInputCheck_;
};

}  // namespace tavorix::platform::terminal
