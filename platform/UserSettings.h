// The settings store, in the places the system keeps settings: values kept under a key path such
// as "Software\...\Env", each under a value name. Bytes as stored. Key paths and value names match
// without regard to ASCII case. The user's own place is read first, then the system-wide ones, so
// that an installation can set a value for every user and each user can set another. One
// implementation per operating system (posix/UserSettingsFile.cpp: the files of the XDG base
// directories).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorix::platform {

// Nothing when no place has the value, or none that has it can be read.
std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName);
// Writes the value into the user's own place, making the key when needed; false when it cannot be
// stored there.
bool WriteUserSetting(std::string_view keyPath, std::string_view valueName, std::string_view value);

// One place that ReadUserSetting looks in, for tools that tell the user what is found where.
struct SettingPlace {
  std::string name;      // a file's path, or the key as the system names it
  bool perUser = false;  // the user's own place, which WriteUserSetting writes
  bool present = false;  // the place exists (the file is there)
  std::string problem;   // why it could not be read, in a few English words; empty when it was
                         // read or is not there
  std::optional<std::string> value;
};

// Every place in the order ReadUserSetting reads them; the first with a value gives it.
std::vector<SettingPlace> InspectUserSetting(std::string_view keyPath, std::string_view valueName);

}  // namespace tavorix::platform
