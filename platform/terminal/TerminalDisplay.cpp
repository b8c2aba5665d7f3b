#include "platform/terminal/TerminalDisplay.h"

#include <utility>

#include "platform/terminal/TerminalBackend.h"
#include "platform/terminal/TerminalModes.h"

namespace tavorix::platform::terminal {

TerminalDisplay::TerminalDisplay(std::unique_ptr<TerminalSession> session, TerminalTraits traits)
    : session_(std::move(session)),
      traits_(std::move(traits)),
      glyphs_(GlyphTable::Build(traits_.codeset)),
      output_(*session_, traits_, glyphs_),
      overlays_(output_, input_),
      input_(*session_, traits_.codeset, output_) {
  output_.SetOverlays(overlays_);
  entered_ = session_->Enter(EnterModesSequence(traits_), LeaveModesSequence(traits_));
}

TerminalDisplay::~TerminalDisplay() {
  if (!entered_) return;
  output_.WriteFrame();
  // The result stays in the terminal's history: the last screen's text on the user's screen,
  // unless the terminal was closed (hung up) and nobody is there to read it.
  session_->Leave(input_.HungUp() ? std::string() : output_.LastScreenText());
}

void TerminalDisplay::Attach(Platform& platform) {
  Backend::Attach(platform);
  output_.Attach(platform);
  input_.Attach(platform);
  overlays_.Attach(platform);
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
