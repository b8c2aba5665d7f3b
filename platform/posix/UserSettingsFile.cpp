// The settings store on POSIX systems, in the places of the XDG base directories: the user's own
// file <config>/tavorix4/settings ($XDG_CONFIG_HOME, else ~/.config), then the system-wide ones,
// tavorix4/settings under each directory of $XDG_CONFIG_DIRS (else /etc/xdg), so that a package can
// set a value for every user. The first file that has a value gives it; values are written only
// to the user's own file.
//
// A file is text in which a line "[key path]" opens a key and the lines "name=value" after it are
// that key's values. It is read as hand-edited configuration files are: a byte-order mark at its
// start, blanks at the ends of a line and around "=" and inside the brackets are not part of
// anything, a value may stand in double or single quotes, lines starting with "#" or ";" are
// comments, lines may end with CR LF, and a line that means nothing is skipped (a broken "[" line
// ends the key before it, so the values after it are not taken for that key's). Bytes that would
// change the meaning of a line (control bytes, "%", the delimiters of each kind of line, blanks at
// either end, a quote that starts a value) are written as "%XX". Key paths and value names match
// without regard to ASCII case, as the registry they stand in for does. Writing changes only the
// one line concerned and keeps everything else in the file as it was.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileContents.h"
#include "platform/UserSettings.h"

namespace tavorix::platform {
namespace {

constexpr std::string_view kStoreFile = "/tavorix4/settings";
constexpr std::string_view kDefaultSystemDirectories = "/etc/xdg";
// The store is a few lines; a file beyond this is not a settings file and is taken as none.
constexpr std::size_t kStoreLimit = 64 * 1024;
// U+FEFF in UTF-8, which editors put at the start of a file.
constexpr char kByteOrderMarkBytes[] = {static_cast<char>(0xEF), static_cast<char>(0xBB),
                                        static_cast<char>(0xBF)};
constexpr std::string_view kByteOrderMark(kByteOrderMarkBytes, sizeof kByteOrderMarkBytes);
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBlanks = " \t";
// Delimiters escaped inside a key path, inside a value name, and at the start of a value.
constexpr std::string_view kKeyDelimiters = "]";
constexpr std::string_view kNameDelimiters = "=[#;";
constexpr std::string_view kValueStartDelimiters = "\"'";

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty when there is no home. A
// relative path in either would be taken from wherever the program was started, so it counts as
// not set: a HOME that is not absolute gives way to the home of the user database.
std::string ConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') return {};
    home = entry->pw_dir;
  }
  return std::string(home) + "/.config";
}

// The absolute directories of $XDG_CONFIG_DIRS in their order (relative ones are left out), or
// /etc/xdg when it is not set or empty.
std::vector<std::string> SystemConfigDirectories() {
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string_view rest = dirs != nullptr && dirs[0] != '\0' ? dirs : kDefaultSystemDirectories;
  std::vector<std::string> directories;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view directory = rest.substr(0, colon);
    if (directory.starts_with('/')) directories.emplace_back(directory);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return directories;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Escapes what `delimiters` name, blanks at either end, and at the start what `startDelimiters`
// name, so that reading the line gives back exactly `bytes`.
std::string Escape(std::string_view bytes, std::string_view delimiters,
                   std::string_view startDelimiters = {}) {
  const std::size_t first = bytes.find_first_not_of(kBlanks);
  const std::size_t last = bytes.find_last_not_of(kBlanks);
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    const bool atEnd = first == std::string_view::npos || i < first || i > last;
    if (byte < 0x20 || byte == 0x7F || c == '%' || (atEnd && c == ' ') ||
        delimiters.find(c) != std::string_view::npos ||
        (i == 0 && startDelimiters.find(c) != std::string_view::npos)) {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A "%" that is not followed by two hexadecimal digits stands for itself.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A value in a pair of double or single quotes stands without them.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One line of a file, as written, and what it means.
struct StoreLine {
  enum class Kind : std::uint8_t { Other, Key, BrokenKey, Value };
  std::string raw;
  Kind kind = Kind::Other;
  std::string name;   // the key path of a Key line, the value name of a Value line
  std::string value;  // the bytes of a Value line
};

StoreLine ParseLine(std::string raw) {
  StoreLine line;
  std::string_view text = raw;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  text = Trim(text);
  if (text.empty() || text[0] == '#' || text[0] == ';') {
  } else if (text[0] == '[') {
    if (text.size() >= 2 && text.back() == ']') {
      line.kind = StoreLine::Kind::Key;
      line.name = Unescape(Trim(text.substr(1, text.size() - 2)));
    } else {
      line.kind = StoreLine::Kind::BrokenKey;
    }
  } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    line.kind = StoreLine::Kind::Value;
    line.name = Unescape(Trim(text.substr(0, equals)));
    line.value = Unescape(Unquote(Trim(text.substr(equals + 1))));
  }
  line.raw = std::move(raw);
  return line;
}

struct Store {
  std::string path;
  bool byteOrderMark = false;
  std::vector<StoreLine> lines;
};

// The lines of the file at `path`; none when it does not exist. Nothing, and why in `problem`,
// when it exists but is no settings file that can be read.
bool LoadStore(const std::string& path, Store& store, std::string* problem = nullptr,
               bool* present = nullptr) {
  store.path = path;
  const FileContents contents = ReadSmallFile(path, kStoreLimit);
  if (present != nullptr) *present = contents.problem != FileProblem::Missing;
  if (contents.problem == FileProblem::Missing) return true;
  if (!contents.Read()) {
    if (problem != nullptr) *problem = DescribeFileProblem(contents, kStoreLimit);
    return false;
  }
  std::string_view rest = contents.bytes;
  store.byteOrderMark = rest.starts_with(kByteOrderMark);
  if (store.byteOrderMark) rest.remove_prefix(kByteOrderMark.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    store.lines.push_back(ParseLine(std::string(rest.substr(0, end))));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return true;
}

std::string UserStorePath() {
  const std::string directory = ConfigDirectory();
  return directory.empty() ? std::string() : directory + std::string(kStoreFile);
}

// Where a value line of `keyPath` is or would go: its index, or the index after the key's last
// value (npos when the key is not in the store).
struct Place {
  std::size_t index = std::string::npos;
  bool found = false;
};

Place FindValue(const Store& store, std::string_view keyPath, std::string_view valueName) {
  Place place;
  bool inKey = false;
  for (std::size_t i = 0; i < store.lines.size(); ++i) {
    const StoreLine& line = store.lines[i];
    if (line.kind == StoreLine::Kind::Key) {
      inKey = SameName(line.name, keyPath);
      if (inKey && place.index == std::string::npos) place.index = i + 1;
    } else if (line.kind == StoreLine::Kind::BrokenKey) {
      inKey = false;
    } else if (inKey && line.kind == StoreLine::Kind::Value) {
      if (SameName(line.name, valueName)) return {i, true};
      place.index = i + 1;
    }
  }
  return place;
}

bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Writes the whole file beside the old one and renames it over, so a failed write leaves the old
// store intact. A store that is a link (to a folder of the user's own files, say) stays one: the
// file it names is the one replaced, and with the permissions it had.
bool SaveStore(const Store& store) {
  const std::size_t slash = store.path.rfind('/');
  if (!MakeDirectories(store.path.substr(0, slash))) return false;
  std::string path = store.path;
  if (char* resolved = realpath(store.path.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
  }
  const std::string temporary = path + ".new." + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (store.byteOrderMark) file << kByteOrderMark;
    for (const StoreLine& line : store.lines) file << line.raw << '\n';
    file.flush();
    struct stat old {};
    if (file && stat(path.c_str(), &old) == 0) chmod(temporary.c_str(), old.st_mode & 07777);
    if (!file) {
      unlink(temporary.c_str());
      return false;
    }
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<SettingPlace> InspectUserSetting(std::string_view keyPath, std::string_view valueName) {
  std::vector<SettingPlace> places;
  auto look = [&](const std::string& path, bool perUser) {
    SettingPlace place;
    place.name = path;
    place.perUser = perUser;
    Store store;
    if (LoadStore(path, store, &place.problem, &place.present)) {
      const Place found = FindValue(store, keyPath, valueName);
      if (found.found) place.value = store.lines[found.index].value;
    }
    places.push_back(std::move(place));
  };
  if (const std::string user = UserStorePath(); !user.empty()) look(user, true);
  for (const std::string& directory : SystemConfigDirectories()) {
    look(directory + std::string(kStoreFile), false);
  }
  return places;
}

std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName) {
  for (SettingPlace& place : InspectUserSetting(keyPath, valueName)) {
    if (place.value) return std::move(place.value);
  }
  return std::nullopt;
}

bool WriteUserSetting(std::string_view keyPath, std::string_view valueName,
                      std::string_view value) {
  const std::string path = UserStorePath();
  Store store;
  if (path.empty() || !LoadStore(path, store)) return false;
  StoreLine line = ParseLine(Escape(valueName, kNameDelimiters) + "=" +
                             Escape(value, {}, kValueStartDelimiters));
  const Place place = FindValue(store, keyPath, valueName);
  if (place.found) {
    store.lines[place.index] = std::move(line);
  } else if (place.index != std::string::npos) {
    store.lines.insert(store.lines.begin() + static_cast<std::ptrdiff_t>(place.index),
                       std::move(line));
  } else {
    if (!store.lines.empty() && !store.lines.back().raw.empty()) store.lines.push_back({});
    store.lines.push_back(
        ParseLine(std::string("[").append(Escape(keyPath, kKeyDelimiters)) + "]"));
    store.lines.push_back(std::move(line));
  }
  return SaveStore(store);
}

}  // namespace tavorix::platform
