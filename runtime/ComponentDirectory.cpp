#include "runtime/ComponentDirectory.h"

#include "platform/UserSettings.h"

namespace tavorix {

std::optional<std::string> ComponentPath(std::string_view fileName) {
  const std::optional<std::string> value =
      platform::ReadUserSetting(kComponentKey, kComponentValue);
  if (!value || value->size() > kComponentValueBuffer) return std::nullopt;
  // A string value may carry its terminating zero; the text ends at the first zero.
  std::string directory = value->substr(0, value->find('\0'));
  if (directory.size() >= kComponentValueBuffer) return std::nullopt;
  // Only an absolute directory: a relative one would be found from wherever the program was
  // started, and a library there would be loaded and run.
  if (directory.empty() || directory.front() != '/' ||
      (directory.back() != '/' && directory.back() != '\\')) {
    return std::nullopt;
  }
  directory.back() = '/';
  return directory.append(fileName);
}

}  // namespace tavorix
