#include "platform/UserDialogs.h"

#include <optional>

#include "platform/Backend.h"
#include "platform/FileContents.h"
#include "platform/HelpFile.h"
#include "platform/LocaleText.h"
#include "platform/Platform.h"
#include "platform/PlatformTexts.h"

namespace tavorix::platform {
namespace {

// `text` with its "%s" replaced by `file` and its "%u" by `context`.
std::string FillIn(std::string_view text, std::string_view file, std::uint32_t context) {
  std::string filled(text);
  if (const std::size_t at = filled.find("%s"); at != std::string::npos) {
    filled.replace(at, 2, file);
  }
  if (const std::size_t at = filled.find("%u"); at != std::string::npos) {
    filled.replace(at, 2, std::to_string(context));
  }
  return filled;
}

// What the viewer shows in place of a topic it cannot find: why, naming the file.
HelpTopic MissingTopic(const std::string& helpFile, std::uint32_t context,
                       const FileContents& contents) {
  std::string_view reason = texts::kHelpTopicNotFound;
  if (!contents.Read()) {
    reason = texts::kHelpFileNotFound;
  } else if (!IsHelpFile(contents.bytes)) {
    reason = texts::kHelpFileNotHelp;
  }
  // The path is a file name in the locale's character set; the viewer shows code page 932.
  return HelpTopic{helpFile, context, std::string(texts::kHelpViewerTitle),
                   FillIn(reason, LocaleToCp932(helpFile), context)};
}

}  // namespace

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
  const FileContents contents = ReadSmallFile(helpFile, kHelpFileLimit);
  std::optional<HelpTopic> topic;
  if (contents.Read()) topic = FindHelpTopic(contents.bytes, context);
  if (!topic) {
    backend_.ShowHelpTopic(owner, MissingTopic(helpFile, context, contents));
    return false;
  }
  topic->file = helpFile;
  return backend_.ShowHelpTopic(owner, *topic);
}

void UserDialogs::CloseHelp(WindowHandle owner, const std::string& helpFile) {
  backend_.CloseHelp(owner, helpFile);
}

}  // namespace tavorix::platform
