// The executable's full path, as the kernel links it under /proc/self/exe.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ExecutablePath.h"

namespace tavorix::platform {

std::string ExecutablePath() {
  // The link's target has no fixed limit: the buffer grows until the whole path fits.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

bool ConsoleIsItsOwn() {
  return false;
}

}  // namespace tavorix::platform
