#include "platform/FileContents.h"

#include <cstdio>
#include <memory>

namespace tavorix::platform {

std::optional<std::string> ReadFileContents(const std::string& path) {
  // C streams report a failed read as a state, never as an exception.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return std::nullopt;
  std::string contents;
  char chunk[4096];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get())) {
    contents.append(chunk, n);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return contents;
}

}  // namespace tavorix::platform
