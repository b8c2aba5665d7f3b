// tavorix4-register: records, for the current user, the directory that holds the error-text
// library and the help file, and tells what Tavorix4 would find. A value already set is kept
// unless the user asks to replace it. Run with --help for its usage and exit statuses.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ExecutablePath.h"
#include "platform/FileContents.h"
#include "platform/HelpFile.h"
#include "platform/Libraries.h"
#include "platform/LocaleText.h"
#include "platform/UserSettings.h"
#include "runtime/ComponentDirectory.h"
#include "runtime/ErrorText.h"

namespace {

namespace fs = std::filesystem;
using namespace tavorix;

// The exit statuses, as --help lists them.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kKept = 3;

// An error every report can meet, asked of the library to show that it explains.
constexpr ErrorCode kSampleError = 7;

constexpr std::string_view kUsageText =
    R"(Usage: tavorix4-register [--force] [--quiet] DIRECTORY
       tavorix4-register --check
       tavorix4-register --help | --version

Records DIRECTORY, which holds Q7R2ERR4.DLL and Q7R2REF.HLP, as the place where Tavorix4
finds the explanations of its error reports and their help, for the current user: the value
Qvesta of the key Software\Valdorn\Q-VESTA\V4.1\Env in the user's settings file,
$XDG_CONFIG_HOME/tavorix4/settings (or ~/.config/tavorix4/settings). A value that the user's
file has is kept unless --force is given; one that a system-wide file has
($XDG_CONFIG_DIRS/tavorix4/settings, or /etc/xdg/tavorix4/settings) is used only while the
user's own file has none. The directory is recorded only when the library loads and has its
function and the help file reads.

  --force    replace a value that the user's file already has
  --quiet    say nothing when nothing had to change
  --check    tell what Tavorix4 finds: each settings file read and the value used, whether
             Q7R2ERR4.DLL loads and has its function, whether Q7R2REF.HLP reads, and why
             anything is missing
  --help     show this help and exit
  --version  show the version and exit

Exit status:
  0  the value names DIRECTORY (set now, or it did already); with --check: the library and
     the help file are both found
  1  nothing was recorded: DIRECTORY lacks a working file, or the settings file cannot be
     written; with --check: something is missing (the output says what and why)
  2  the command line is not understood
  3  the user's file names another directory, which was kept (--force replaces it)
)";

#ifdef _WIN32
// On Windows the settings are registry values, and a user who starts the program from its folder
// (a double-click) registers that folder.
constexpr std::string_view kWindowsUsageText =
    R"(
On Windows the value is kept in the registry, under HKEY_CURRENT_USER (the settings file
named above); one under HKEY_LOCAL_MACHINE is used while the user has none. Without
DIRECTORY, the folder that holds tavorix4-register.exe is recorded. Started in a console
window of its own (a double-click), it waits for Enter before the window closes.
)";
#endif

#ifdef _WIN32
// Added by Register when the given path ends in neither slash nor backslash.
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// A path as the platform takes it: UTF-8 on Windows, its bytes elsewhere.
std::string PathText(const fs::path& path) {
#ifdef _WIN32
  // In C++20 u8string() yields char8_t characters, a type apart from char, so the bytes are copied
  // one by one into a std::string.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

fs::path PathOf(std::string_view text) {
#ifdef _WIN32
  // Going through std::u8string marks the bytes as UTF-8. From a plain std::string, Windows would
  // read them in the process's own code page and spoil names outside it.
  return fs::path(std::u8string(text.begin(), text.end()));
#else
  return fs::path(text);
#endif
}

// A directory quoted for the shell that the user types the suggested command into.
std::string Quoted(const std::string& directory) {
#ifdef _WIN32
  return '"' + directory + '"';
#else
  return "'" + directory + "'";
#endif
}

std::string DescribeValueProblem(ComponentValueProblem problem) {
  switch (problem) {
    case ComponentValueProblem::None: return "usable";
    case ComponentValueProblem::TooLong:
      return "too long (at most " + std::to_string(kComponentValueBuffer - 1) + " bytes)";
    case ComponentValueProblem::NotAbsolute: return "not an absolute directory";
    case ComponentValueProblem::NoSeparator: return "does not end with /";
  }
  // Reached only by a value outside the listed cases. With no default label, compilers can warn
  // when an enumerator is added and not handled here.
  return "not usable";
}

// Empty when the library at `path` loads and has its function; else why not.
std::string CheckLibrary(const std::string& path) {
  // Both platform calls below write their reason here. Callers read an empty result as success, so
  // a failing call has to leave text in it.
  std::string reason;
  const platform::LibraryHandle library = platform::LoadLibrary(path, &reason);
  if (library == nullptr) return reason;
  const bool hasFunction = platform::FindFunction(library, kErrorTextFunction, &reason) != nullptr;
  // Released whether or not the function was found. Only a bool is kept from the lookup, because
  // the address must not be used once the library is gone.
  platform::FreeLibrary(library);
  return hasFunction ? std::string() : reason;
}

// Empty when the help file at `path` reads and is a help file; else why not.
std::string CheckHelpFile(const std::string& path) {
  const platform::FileContents contents = platform::ReadSmallFile(path, platform::kHelpFileLimit);
  // The description gets the limit that the read was given, so both speak of the same bound.
  if (!contents.Read()) return platform::DescribeFileProblem(contents, platform::kHelpFileLimit);
  if (!platform::IsHelpFile(contents.bytes)) return "not a help file, or damaged";
  return {};
}

// Empty when `directory` holds a working library and help file; else what is wrong, a line each.
std::vector<std::string> CheckDirectory(const std::string& directory) {
  // File names are appended directly, so the directory must already end with a separator; Register
  // sees to that before calling. Both files are checked even when the first fails, so the user
  // learns of both faults in one run.
  std::vector<std::string> faults;
  const std::string library = directory + std::string(kErrorTextLibraryFile);
  const std::string help = directory + std::string(kHelpFile);
  if (const std::string why = CheckLibrary(library); !why.empty()) {
    faults.push_back(library + ": " + why);
  }
  if (const std::string why = CheckHelpFile(help); !why.empty())
    faults.push_back(help + ": " + why);
  return faults;
}

// Changes nothing: it lists the places, takes the first value, turns it into a directory and tests
// the two files there. A missing or unusable value ends it early with kFailed, since there is then
// no directory to look in.
int Check() {
  const std::vector<platform::SettingPlace> places =
      platform::InspectUserSetting(kComponentKey, kComponentValue);
  std::cout << "Settings files, in the order they are read (the first with a value is used):\n";
  // Points into places, which is const and lives until the function returns, so the pointer stays
  // valid for the later steps.
  const platform::SettingPlace* used = nullptr;
  for (const platform::SettingPlace& place : places) {
    std::cout << "  " << place.name << (place.perUser ? " (the user's own)" : "") << ": ";
    // The order of these tests matters: a file with a problem is reported as unreadable before its
    // other fields are considered, and a missing file is told apart from one that merely lacks the
    // value.
    if (!place.problem.empty()) {
      std::cout << "cannot be read: " << place.problem << "\n";
    } else if (!place.present) {
      std::cout << "not there\n";
    } else if (!place.value) {
      std::cout << "no value\n";
    } else {
      // With a value in both the user's file and a system-wide one, both are printed but only the
      // first gets the mark, because used is still null just once.
      std::cout << kComponentValue << "=" << *place.value << (used == nullptr ? "  <- used" : "")
                << "\n";
      if (used == nullptr) used = &place;
    }
  }
  if (places.empty()) std::cout << "  none: the user has no home directory\n";
  if (used == nullptr) {
    std::cout << "Value: not set, so error reports come without explanations and F1 shows no help."
              << "\nSet it with: tavorix4-register DIRECTORY\n";
    return kFailed;
  }
  ComponentValueProblem problem{};
  // Only the first value is tried. If it is unusable the check fails here, even when a later file
  // holds a good one.
  const std::optional<std::string> directory = ComponentDirectoryOf(*used->value, &problem);
  if (!directory) {
    std::cout << "Value: " << *used->value << " cannot be used: " << DescribeValueProblem(problem)
              << "\n";
    return kFailed;
  }
  std::cout << "Directory: " << *directory << "\n";
  bool found = true;
  const std::string library = *directory + std::string(kErrorTextLibraryFile);
  if (const std::string why = CheckLibrary(library); !why.empty()) {
    std::cout << "Error-text library: " << library << ": " << why << "\n";
    found = false;
  } else {
    std::cout << "Error-text library: " << library << ": loads and has " << kErrorTextFunction;
    char text[258];
    // The sample is extra: when the fetch fails, the line just ends without it and the exit status
    // is unaffected. The buffer starts uninitialised, so it is read only after success. The text
    // arrives in code page 932 and is converted for the terminal's locale.
    if (FetchErrorText(kSampleError, text, sizeof text)) {
      std::cout << "; explains error " << kSampleError << ": " << platform::Cp932ToLocale(text);
    }
    std::cout << "\n";
  }
  const std::string help = *directory + std::string(kHelpFile);
  if (const std::string why = CheckHelpFile(help); !why.empty()) {
    std::cout << "Help file: " << help << ": " << why << "\n";
    found = false;
  } else {
    std::cout << "Help file: " << help << ": reads\n";
  }
  return found ? kDone : kFailed;
}

// The user's own place, where the value is written.
platform::SettingPlace UserPlace() {
  // The returned place is a copy, so it outlives the list, which is destroyed when the function
  // ends.
  for (platform::SettingPlace& place :
       platform::InspectUserSetting(kComponentKey, kComponentValue)) {
    if (place.perUser) return place;
  }
  // An empty name is how Register recognises that there is no place for the user.
  return {};
}

// The order of steps decides the outcome: first a match with the present value, then the refusal
// to replace, then the file checks, and the write last. Naming the directory already recorded
// therefore gives kDone without testing its files, with or without --force.
int Register(const fs::path& given, bool force, bool quiet) {
  std::error_code error;
  // A relative path is resolved now, because the recorded value must not depend on the directory a
  // later program starts in. The normal form is made from the text alone: /opt/a/../b becomes
  // /opt/b, without following symbolic links.
  const fs::path absolute = fs::absolute(given, error).lexically_normal();
  std::string directory = PathText(absolute);
  // So /opt/tav becomes /opt/tav/, while the root / stays as it is. The length test below counts
  // this separator.
  if (!directory.ends_with('/') && !directory.ends_with('\\')) directory += kSeparator;
  if (error || directory.size() >= kComponentValueBuffer) {
    std::cerr << "tavorix4-register: the path " << directory << " is too long (at most "
              << kComponentValueBuffer - 2 << " bytes before the last /)\n";
    return kFailed;
  }
  const platform::SettingPlace user = UserPlace();
  if (user.name.empty()) {
    std::cerr << "tavorix4-register: the user has no home directory for a settings file\n";
    return kFailed;
  }
  // Compared as the program takes them, with the separator at the end made one.
  const std::optional<std::string> current =
      user.value ? ComponentDirectoryOf(*user.value) : std::nullopt;
  // The test of current is needed because two empty optionals compare equal: without it, an unset
  // value and a directory that ComponentDirectoryOf refuses would pass as already set.
  if (current && current == ComponentDirectoryOf(directory)) {
    // Quiet drops only the messages of runs that change nothing without failing; the exit status
    // still tells them apart, and errors are printed regardless.
    if (!quiet) {
      std::cout << "tavorix4-register: already set: Tavorix4 takes its error explanations and "
                   "help from "
                << directory << " (" << user.name << "); nothing changed\n";
    }
    return kDone;
  }
  // This looks at the raw value, not at current, so even a value that cannot be used as a
  // directory is kept until --force is given.
  if (user.value && !force) {
    if (!quiet) {
      std::cout << "tavorix4-register: already set to " << *user.value << " in " << user.name
                << "; left as it is.\nTo take them from " << directory
                << " instead: tavorix4-register --force " << Quoted(directory) << "\n";
    }
    return kKept;
  }
  // Checked before the write, so a directory with a fault leaves the earlier setting in place.
  const std::vector<std::string> faults = CheckDirectory(directory);
  if (!faults.empty()) {
    for (const std::string& fault : faults) std::cerr << "tavorix4-register: " << fault << "\n";
    std::cerr << "tavorix4-register: nothing was recorded\n";
    return kFailed;
  }
  if (!platform::WriteUserSetting(kComponentKey, kComponentValue, directory)) {
    // The problem text dates from the inspection before the write, so it may be empty; the message
    // then ends after the file's name.
    std::cerr << "tavorix4-register: " << user.name << " cannot be written"
              << (user.problem.empty() ? "" : ": " + user.problem) << "\n";
    return kFailed;
  }
  // Printed even with --quiet, because here something did change.
  std::cout << "tavorix4-register: ";
  if (user.value) std::cout << "replaced " << *user.value << ": ";
  std::cout << "Tavorix4 now takes its error explanations and help from " << directory << " ("
            << kComponentValue << " in " << user.name << ")\n";
  return kDone;
}

// Arguments are handled from left to right, and --help, --version or an error returns at once. So
// --help --bad prints the help, while --bad --help is a usage error.
int Run(int argc, char** argv) {
  const std::vector<std::string> given = platform::CommandLineArguments(argc, argv);
  // These views, and directory below, point into the strings of given, which must stay alive and
  // unchanged until Run returns.
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  bool force = false, quiet = false, check = false;
  std::optional<std::string_view> directory;
  bool optionsEnd = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnd && argument == "--help") {
      std::cout << kUsageText;
#ifdef _WIN32
      std::cout << kWindowsUsageText;
#endif
      // With iostreams synchronised with stdio, their default, cout writes through stdout.
      // Flushing and testing it here turns a failed write, such as one to a full disk, into
      // kFailed.
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kDone : kFailed;
    }
    if (!optionsEnd && argument == "--version") {
      std::cout << "tavorix4-register " TAVORIX4_VERSION "\n";
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kDone : kFailed;
    }
    // Everything after it is a directory, even when it looks like an option: -- --check names a
    // directory called --check.
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && argument == "--force") {
      force = true;
    } else if (!optionsEnd && argument == "--quiet") {
      quiet = true;
    } else if (!optionsEnd && argument == "--check") {
      check = true;
    } else if (!optionsEnd && argument.starts_with("-") && argument != "-") {
      std::cerr << "tavorix4-register: unknown option " << argument
                << "\nTry 'tavorix4-register --help'.\n";
      return kUsage;
    } else if (directory) {
      std::cerr << "tavorix4-register: one directory only\nTry 'tavorix4-register --help'.\n";
      return kUsage;
    } else {
      directory = argument;
    }
  }
  // Tested after the loop so that the order of the arguments does not matter. --quiet is let
  // through and has no effect on the check.
  if (check && (directory || force)) {
    std::cerr << "tavorix4-register: --check takes no directory\n"
                 "Try 'tavorix4-register --help'.\n";
    return kUsage;
  }
  if (check) return Check();
#ifdef _WIN32
  // Only an absent argument selects the program's own folder. An empty one still counts as given
  // and is refused below.
  if (!directory) {
    return Register(PathOf(platform::ExecutablePath()).parent_path(), force, quiet);
  }
#endif
  if (!directory || directory->empty()) {
    std::cerr << "usage: tavorix4-register [--force] [--quiet] DIRECTORY\n"
                 "Try 'tavorix4-register --help'.\n";
    return kUsage;
  }
  return Register(PathOf(*directory), force, quiet);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetLocaleFromEnvironment();
  // The status is fixed before the wait below, so nothing typed there can change it.
  const int status = Run(argc, argv);
  // Started by a double-click, the program's console closes when it ends: what it said is left
  // there until the user has read it.
  if (platform::ConsoleIsItsOwn()) {
    std::cout << "\nPress Enter to close this window." << std::flush;
    std::string line;
    // Returns at end of input as well as after Enter, so a closed input does not hold the program.
    std::getline(std::cin, line);
  }
  return status;
}
