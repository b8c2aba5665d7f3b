// tavorix4-register: records, for the current user, the directory that holds the error-text
// library and the help file, unless a location is already set. A value the user has set is never
// changed. Usage: tavorix4-register <directory>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"

namespace {

namespace fs = std::filesystem;

int Register(const fs::path& given) {
  if (tavorix::platform::ReadUserSetting(tavorix::kComponentKey, tavorix::kComponentValue)) {
    return 0;
  }
  std::error_code error;
  const fs::path directory = fs::absolute(given, error).lexically_normal();
  for (const std::string_view file : {tavorix::kErrorTextLibraryFile, tavorix::kHelpFile}) {
    if (error || !fs::is_regular_file(directory / file, error)) {
      std::cerr << "tavorix4-register: " << (directory / file).string() << " is missing\n";
      return 1;
    }
  }
  std::string value = directory.string();
  if (!value.ends_with('/')) value += '/';
  if (value.size() >= tavorix::kComponentValueBuffer) {
    std::cerr << "tavorix4-register: the path " << value << " is too long (at most "
              << tavorix::kComponentValueBuffer - 1 << " bytes)\n";
    return 1;
  }
  if (!tavorix::platform::WriteUserSetting(tavorix::kComponentKey, tavorix::kComponentValue,
                                           value)) {
    std::cerr << "tavorix4-register: the user settings cannot be written\n";
    return 1;
  }
  std::cout << "tavorix4-register: error texts and help are now taken from " << value << " ("
            << tavorix::kComponentKey << ", " << tavorix::kComponentValue << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tavorix4-register <directory of " << tavorix::kErrorTextLibraryFile
              << " and " << tavorix::kHelpFile << ">\n";
    return 2;
  }
  return Register(argv[1]);
}
