// What the window system shows the user on the program's behalf: the bell, message boxes, and
// the help viewer with the topics of a help file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Message.h"

namespace tavorix::platform {

class DialogBackend;
class Platform;

enum class MessageIcon : std::uint8_t { None, Stop, Exclamation, Information };
enum class MessageButtons : std::uint8_t { Ok, OkHelp };
enum class MessageBoxResult : std::uint8_t { Ok, Help };

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::string title;  // code page 932
  std::string text;   // code page 932
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

// One topic of a help file, as the backend shows it.
struct HelpTopic {
  std::string file;  // the help file's path
  std::uint32_t context = 0;
  std::string title;  // code page 932
  std::string text;   // code page 932
};

class UserDialogs {
 public:
  UserDialogs(Platform& platform, DialogBackend& backend)
      : platform_(platform), backend_(backend) {}

  void Beep();
  // Shows a modal box; the Help button sends Help to the owner and the box stays.
  MessageBoxResult MessageBox(const MessageBoxRequest& request);
  // Opens the help file at the topic `context` on behalf of `owner`; false when it cannot. When
  // the file cannot be read, is no help file or has no such topic, the viewer shows instead why,
  // naming the file, so every backend says the same through its usual display of a topic.
  bool ShowHelp(WindowHandle owner, const std::string& helpFile, std::uint32_t context);
  void CloseHelp(WindowHandle owner, const std::string& helpFile);

 private:
  Platform& platform_;
  DialogBackend& backend_;
};

}  // namespace tavorix::platform
