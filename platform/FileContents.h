// Reading a whole file into memory, for the platform's own small files.
#pragma once

#include <optional>
#include <string>

namespace tavorix::platform {

// The file's bytes; nothing when it cannot be read (missing, a directory, a read error).
std::optional<std::string> ReadFileContents(const std::string& path);

}  // namespace tavorix::platform
