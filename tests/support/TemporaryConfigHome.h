// A fresh, empty configuration directory for one test: XDG_CONFIG_HOME names it while the
// object lives, and XDG_CONFIG_DIRS a system-wide one of its own inside it, so no settings of the
// machine's are read. Both are removed with everything in them afterwards. On Windows, where the
// settings are in the registry, the program's key is removed before and after instead (each run
// of a cross-built test has a Wine prefix, and so a registry, of its own).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#endif

namespace tavorix::testing {

#ifdef _WIN32
class TemporaryConfigHome {
 public:
  TemporaryConfigHome() {
    static std::atomic<int> count{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tavorix4-config-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(count++));
    std::filesystem::create_directories(path_);
    RemoveKeys();
  }
  ~TemporaryConfigHome() {
    RemoveKeys();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryConfigHome(const TemporaryConfigHome&) = delete;
  TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  static void RemoveKeys() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Valdorn");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Valdorn");
  }

  std::filesystem::path path_;
};
#else
class TemporaryConfigHome {
 public:
  TemporaryConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavorix4-config-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    path_ = pattern;
    Set("XDG_CONFIG_HOME", path_.string(), oldHome_);
    Set("XDG_CONFIG_DIRS", SystemDirectory().string(), oldDirs_);
  }
  ~TemporaryConfigHome() {
    Restore("XDG_CONFIG_HOME", oldHome_);
    Restore("XDG_CONFIG_DIRS", oldDirs_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryConfigHome(const TemporaryConfigHome&) = delete;
  TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path StoreFile() const { return path_ / "tavorix4" / "settings"; }
  // The system-wide directory (not made until a test writes there) and its store.
  std::filesystem::path SystemDirectory() const { return path_ / "system"; }
  std::filesystem::path SystemStoreFile() const {
    return SystemDirectory() / "tavorix4" / "settings";
  }

 private:
  static void Set(const char* name, const std::string& value, std::optional<std::string>& old) {
    if (const char* was = std::getenv(name)) old = was;
    setenv(name, value.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) {
      setenv(name, old->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::filesystem::path path_;
  std::optional<std::string> oldHome_, oldDirs_;
};
#endif

}  // namespace tavorix::testing
