#include "platform/UserDialogs.h"

#include <optional>

#include "platform/Backend.h"
#include "platform/FileContents.h"
#include "platform/HelpFile.h"
#include "platform/Platform.h"

namespace tavorix::platform {

void UserDialogs::Beep() {
  backend_.Beep();
}

MessageBoxResult UserDialogs::MessageBox(const MessageBoxRequest& request) {
  while (backend_.MessageBox(request) == MessageBoxResult::Help) {
    platform_.Messages().Send(request.owner, MessageKind::Help);
  }
  return MessageBoxResult::Ok;
}

bool UserDialogs::ShowHelp(WindowHandle owner, const std::string& helpFile, std::uint32_t context) {
  const std::optional<std::string> contents = ReadFileContents(helpFile);
  if (!contents) return false;
  std::optional<HelpTopic> topic = FindHelpTopic(*contents, context);
  if (!topic) return false;
  topic->file = helpFile;
  return backend_.ShowHelpTopic(owner, *topic);
}

void UserDialogs::CloseHelp(WindowHandle owner, const std::string& helpFile) {
  backend_.CloseHelp(owner, helpFile);
}

}  // namespace tavorix::platform
