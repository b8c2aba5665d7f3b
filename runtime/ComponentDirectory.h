// Where the error-text library and the help file are: the directory named by a per-user setting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavorix {

constexpr std::string_view kComponentKey = "Software\\Valdorn\\Q-VESTA\\V4.1\\Env";
constexpr std::string_view kComponentValue = "Qvesta";
constexpr std::string_view kErrorTextLibraryFile = "Q7R2ERR4.DLL";
constexpr std::string_view kHelpFile = "Q7R2REF.HLP";
// The value is read into a buffer of this size, its terminating zero included.
constexpr std::size_t kComponentValueBuffer = 260;

// The path of `fileName` in the directory that the setting names. Nothing when the setting is
// missing, does not fit its buffer, is not an absolute path, or does not end with a separator
// ("/", or "\" which stands for it).
std::optional<std::string> ComponentPath(std::string_view fileName);

}  // namespace tavorix
