#include "runtime/ComponentDirectory.h"

#include "platform/UserSettings.h"

namespace tavorix {

namespace {

// An absolute directory: "/..." everywhere, and on Windows also a drive's "C:\..." and a
// share's "\\server\...".
bool IsAbsoluteDirectory(std::string_view directory) {
#ifdef _WIN32
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (directory.size() >= 3 && letter(directory[0]) && directory[1] == ':' &&
      (directory[2] == '\\' || directory[2] == '/')) {
    return true;
  }
  if (directory.starts_with("\\\\")) return true;
#endif
  return directory.starts_with('/');
}

}  // namespace

std::optional<std::string> ComponentDirectoryOf(std::string_view value,
                                                ComponentValueProblem* problem) {
  auto fail = [problem](ComponentValueProblem why) {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
  };
  if (value.size() > kComponentValueBuffer) return fail(ComponentValueProblem::TooLong);
  // A string value may carry its terminating zero; the text ends at the first zero.
  std::string directory(value.substr(0, value.find('\0')));
  if (directory.size() >= kComponentValueBuffer) return fail(ComponentValueProblem::TooLong);
  // Only an absolute directory: a relative one would be found from wherever the program was
  // started, and a library there would be loaded and run.
  if (!IsAbsoluteDirectory(directory)) return fail(ComponentValueProblem::NotAbsolute);
  if (!directory.ends_with('/') && !directory.ends_with('\\')) {
    return fail(ComponentValueProblem::NoSeparator);
  }
  directory.back() = '/';
  if (problem != nullptr) *problem = ComponentValueProblem::None;
  return directory;
}

std::optional<std::string> ComponentPath(std::string_view fileName) {
  const std::optional<std::string> value =
      platform::ReadUserSetting(kComponentKey, kComponentValue);
  if (!value) return std::nullopt;
  std::optional<std::string> directory = ComponentDirectoryOf(*value);
  if (!directory) return std::nullopt;
  return directory->append(fileName);
}

}  // namespace tavorix
