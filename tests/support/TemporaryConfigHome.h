// A fresh, empty configuration directory for one test: XDG_CONFIG_HOME names it while the
// object lives, and it is removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tavorix::testing {

class TemporaryConfigHome {
 public:
  TemporaryConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorix4-config-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    path_ = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
  }
  ~TemporaryConfigHome() {
    if (old_) {
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryConfigHome(const TemporaryConfigHome&) = delete;
  TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path StoreFile() const { return path_ / "tavorix4" / "settings"; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> old_;
};

}  // namespace tavorix::testing
