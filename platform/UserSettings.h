// The per-user settings store, in the place the system keeps them for each user: values kept
// under a key path such as "Software\...\Env", each under a value name. Bytes as stored. Key paths
// and value names match without regard to ASCII case. One implementation per operating system
// (posix/UserSettingsFile.cpp: a file under the user's configuration directory).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorix::platform {

// Nothing when the store, the key or the value is not there or cannot be read.
std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName);
// Writes the value, making the key when needed; false when it cannot be stored.
bool WriteUserSetting(std::string_view keyPath, std::string_view valueName, std::string_view value);

}  // namespace tavorix::platform
