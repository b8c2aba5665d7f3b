// The boxes the terminal display draws over the window, each a modal loop over the terminal's keys
// with the box drawn on top until it is answered: message boxes, help topics and the system menu.
// The bell rings through the output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace tavorix::platform::terminal {

class TerminalInput;
class TerminalOutput;

class TerminalOverlays final : public DialogBackend {
 public:
  // `input` need not be made yet: it is used only once a box waits for a key.
  TerminalOverlays(TerminalOutput& output, TerminalInput& input) : output_(output), input_(input) {}

  void Attach(Platform& platform) { platform_ = &platform; }

  void Beep() override;
  MessageBoxResult MessageBox(const MessageBoxRequest& request) override;
  bool ShowHelpTopic(WindowHandle owner, const HelpTopic& topic) override;
  // The help viewer is a box that is answered before ShowHelpTopic returns: nothing stays open.
  void CloseHelp(WindowHandle /*owner*/, const std::string& /*file*/) override {}

  // The window's system menu, opened by the user with its top-left corner at `at` (a cell of the
  // terminal) or at the top-left corner of the screen; the command chosen is posted to the window.
  // Returns once the menu has closed.
  void RunSystemMenu(WindowHandle window, std::optional<Point> at);

 private:
  MessageBoxResult RunDialog(std::string_view title, std::string_view text, MessageIcon icon,
                             bool withHelp);
  bool Grayed(WindowHandle window, const MenuItem& item) const;

  TerminalOutput& output_;
  TerminalInput& input_;
  Platform* platform_ = nullptr;
};

}  // namespace tavorix::platform::terminal
