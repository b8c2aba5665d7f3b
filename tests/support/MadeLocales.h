// Japanese locales of the test's own, for machines that have none installed: localedef (which
// needs no root) makes ja_JP.<charmap> in a folder of the test process, once per character map;
// the folder is the LOCPATH to run programs with, and is removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tavorix::testing {

inline const std::filesystem::path& MadeLocalesFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("tavorix4-locales-" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(MadeLocalesFolder(), ignored);
    });
    return made;
  }();
  return folder;
}

// The LOCPATH that holds ja_JP.<charmap> (as "UTF-8", "EUC-JP" or "SHIFT_JIS").
inline const std::filesystem::path& JapaneseLocales(const std::string& charmap) {
  static std::set<std::string> made;
  const std::filesystem::path& folder = MadeLocalesFolder();
  if (made.insert(charmap).second) {
    const std::string command = "localedef --no-warnings=ascii -i ja_JP -f '" + charmap + "' '" +
                                (folder / ("ja_JP." + charmap)).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "localedef failed for " << charmap;
  }
  return folder;
}

}  // namespace tavorix::testing
