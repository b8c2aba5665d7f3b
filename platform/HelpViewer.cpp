// The help viewer: finds a topic of a help file and has the backend show it.
#include <string>

#include "platform/Backend.h"
#include "platform/FileContents.h"
#include "platform/HelpFile.h"
#include "platform/Platform.h"

namespace tavorix::platform {

bool Platform::ShowHelp(WindowHandle owner, const std::string& helpFile, std::uint32_t context) {
  const std::optional<std::string> contents = ReadFileContents(helpFile);
  if (!contents) return false;
  std::optional<HelpTopic> topic = FindHelpTopic(*contents, context);
  if (!topic) return false;
  topic->file = helpFile;
  return backend_->ShowHelpTopic(owner, *topic);
}

void Platform::CloseHelp(WindowHandle owner, const std::string& helpFile) {
  backend_->CloseHelp(owner, helpFile);
}

}  // namespace tavorix::platform
