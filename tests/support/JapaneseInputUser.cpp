/*
 * Builds a throwaway home, run directory and user database under one temporary directory, hands
 * out the environment that points programs at them, and clears up at the end. The constructor
 * writes the files; Environment merely names paths among them. The XDG_RUNTIME_DIR value ties the
 * two ends together: programs receive it from Environment, and Processes looks for it in /proc to
 * tell the destructor what to wait for and end before the directory is removed.
 */
#include "tests/support/JapaneseInputUser.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tavorix::test {
namespace {

// uim's own file: Anthy as the input method, switched on in hiragana from the start.
constexpr const char* kUimSettings =
    "(define default-im-name 'anthy-utf8)\n"
    "(define default-widget_anthy_utf8_input_mode 'action_anthy_utf8_hiragana)\n";

// The library directories of the system, multiarch ones included.
std::vector<std::filesystem::path> LibraryDirectories() {
  std::vector<std::filesystem::path> directories{"/usr/lib", "/usr/lib64"};
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ignored)) {
    if (entry.is_directory(ignored) && entry.path().filename().string().ends_with("-linux-gnu")) {
      directories.push_back(entry.path());
    }
  }
  return directories;
}

bool Installed(const std::string& relative) {
  for (const std::filesystem::path& directory : LibraryDirectories()) {
    if (std::filesystem::exists(directory / relative)) return true;
  }
  return false;
}

// A file that cannot be opened reads as empty text, so in Processes a process whose environment is
// closed to us simply matches nothing.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool JapaneseInputUser::Available() {
  return Installed("libnss_wrapper.so") && Installed("gtk-3.0/3.0.0/immodules/im-uim.so") &&
         Installed("uim/plugin/libuim-anthy-utf8.so");
}

JapaneseInputUser::JapaneseInputUser() {
  std::string pattern = std::filesystem::temp_directory_path() / "tavorix4-input-user-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so the pattern is the real path
  // afterwards. On failure directory_ stays empty, which the destructor takes as nothing to clear
  // up.
  if (mkdtemp(pattern.data()) == nullptr) return;
  directory_ = pattern;
  home_ = directory_ / "home";
  std::filesystem::create_directories(home_);
  std::filesystem::create_directories(directory_ / "run");
  // The XDG convention wants the run directory open to its owner alone (mode 0700).
  std::filesystem::permissions(directory_ / "run", std::filesystem::perms::owner_all);
  std::ofstream(home_ / ".uim") << kUimSettings;

  // The entries keep the real ids, and the real names where the system knows them, so that file
  // ownership still fits; the home is what differs.
  const passwd* user = getpwuid(getuid());
  const group* primary = getgrgid(getgid());
  std::ofstream(directory_ / "passwd")
      << (user != nullptr ? user->pw_name : "tester") << ":x:" << getuid() << ":" << getgid()
      << ":tester:" << home_.string() << ":/bin/sh\n";
  std::ofstream(directory_ / "group")
      << (primary != nullptr ? primary->gr_name : "tester") << ":x:" << getgid() << ":\n";
}

JapaneseInputUser::~JapaneseInputUser() {
  if (directory_.empty()) return;
  // The helper server ends by itself shortly after its last client; one that stays is ended.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!Processes().empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const pid_t pid : Processes()) kill(pid, SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> JapaneseInputUser::Environment() const {
  std::string asan = "verify_asan_link_order=0";
  // Options already given are kept, with ours appended: "detect_leaks=0" becomes
  // "detect_leaks=0:verify_asan_link_order=0".
  if (const char* given = std::getenv("ASAN_OPTIONS"); given != nullptr && *given != '\0') {
    asan = std::string(given) + ":" + asan;
  }
  return {
      "GTK_IM_MODULE=uim",
      "HOME=" + home_.string(),
      "XDG_RUNTIME_DIR=" + (directory_ / "run").string(),
      "LD_PRELOAD=libnss_wrapper.so",
      "NSS_WRAPPER_PASSWD=" + (directory_ / "passwd").string(),
      "NSS_WRAPPER_GROUP=" + (directory_ / "group").string(),
      // Its default way of finding the C library's functions is refused by AddressSanitizer.
      "NSS_WRAPPER_DISABLE_DEEPBIND=1",
      "ASAN_OPTIONS=" + asan,
  };
}

std::vector<pid_t> JapaneseInputUser::Processes() const {
  const std::string mark = "XDG_RUNTIME_DIR=" + (directory_ / "run").string();
  std::vector<pid_t> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    // The test process itself is left out, since the destructor sends SIGTERM to whatever is
    // returned here.
    if (pid <= 0 || pid == getpid()) continue;
    std::istringstream environment(ReadAll(entry.path() / "environ"));
    // Entries in environ are separated by zero bytes, and the whole entry must equal the mark. A
    // helper that inherited the variable from a program is found the same way.
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == mark) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace tavorix::test
