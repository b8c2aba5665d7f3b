// Where the error-text library and the help file are: the directory named by a setting.
#pragma once

#include <cstddef>
#include <cstdint>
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

enum class ComponentValueProblem : std::uint8_t {
  None,
  TooLong,      // it does not fit its buffer
  NotAbsolute,  // it would be taken from wherever the program was started
  NoSeparator,  // it does not end with "/", or "\" which stands for it
};

// The directory that a setting's `value` names, ending with "/"; nothing, and why in `problem`,
// when the value cannot be used.
std::optional<std::string> ComponentDirectoryOf(std::string_view value,
                                                ComponentValueProblem* problem = nullptr);

// The path of `fileName` in the directory that the setting names. Nothing when the setting is
// missing or its value cannot be used.
std::optional<std::string> ComponentPath(std::string_view fileName);

}  // namespace tavorix
