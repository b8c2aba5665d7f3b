// The per-user settings store on POSIX systems: one text file, <config>/tavorix4/settings, in
// which a line "[key path]" opens a key and the lines "name=value" after it are that key's values.
// Lines starting with "#" or ";" are comments. Bytes that would break the line structure (control
// bytes, "%", and the delimiters of each kind of line) are written as "%XX". Key paths and value
// names match without regard to ASCII case, as the registry they stand in for does. Writing
// changes only the one line concerned and keeps everything else in the file as it was.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileContents.h"
#include "platform/UserSettings.h"

namespace tavorix::platform {
namespace {

constexpr std::string_view kStoreDirectory = "tavorix4";
constexpr std::string_view kStoreFile = "settings";
// The store is a few lines; a file beyond this is not a settings file and is taken as none.
constexpr std::size_t kStoreLimit = 64 * 1024;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// Delimiters escaped inside a key path and inside a value name (values need none: they run to the
// end of the line).
constexpr std::string_view kKeyDelimiters = "]";
constexpr std::string_view kNameDelimiters = "=[#;";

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

std::string Escape(std::string_view bytes, std::string_view delimiters) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%' || delimiters.find(c) != std::string_view::npos) {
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

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One line of the file, as written, and what it means.
struct StoreLine {
  enum class Kind : std::uint8_t { Other, Key, Value };
  std::string raw;
  Kind kind = Kind::Other;
  std::string name;   // the key path of a Key line, the value name of a Value line
  std::string value;  // the bytes of a Value line
};

StoreLine ParseLine(std::string raw) {
  StoreLine line;
  std::string_view text = raw;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty() || text[0] == '#' || text[0] == ';') {
  } else if (text[0] == '[') {
    if (text.size() >= 2 && text.back() == ']') {
      line.kind = StoreLine::Kind::Key;
      line.name = Unescape(text.substr(1, text.size() - 2));
    }
  } else if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    line.kind = StoreLine::Kind::Value;
    line.name = Unescape(text.substr(0, equals));
    line.value = Unescape(text.substr(equals + 1));
  }
  line.raw = std::move(raw);
  return line;
}

struct Store {
  std::string path;
  std::vector<StoreLine> lines;
};

// The store's lines; no lines when the file does not exist yet. False when it exists but cannot
// be read, or when there is no configuration directory at all.
bool LoadStore(Store& store) {
  const std::string directory = ConfigDirectory();
  if (directory.empty()) return false;
  store.path = directory + "/" + std::string(kStoreDirectory) + "/" + std::string(kStoreFile);
  const FileContents contents = ReadSmallFile(store.path, kStoreLimit);
  if (contents.problem == FileProblem::Missing) return true;
  if (!contents.Read()) return false;
  std::string_view rest = contents.bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    store.lines.push_back(ParseLine(std::string(rest.substr(0, end))));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return true;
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
// store intact.
bool SaveStore(const Store& store) {
  const std::size_t slash = store.path.rfind('/');
  if (!MakeDirectories(store.path.substr(0, slash))) return false;
  const std::string temporary = store.path + ".new." + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    for (const StoreLine& line : store.lines) file << line.raw << '\n';
    file.flush();
    if (!file) {
      unlink(temporary.c_str());
      return false;
    }
  }
  if (rename(temporary.c_str(), store.path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName) {
  Store store;
  if (!LoadStore(store)) return std::nullopt;
  const Place place = FindValue(store, keyPath, valueName);
  if (!place.found) return std::nullopt;
  return store.lines[place.index].value;
}

bool WriteUserSetting(std::string_view keyPath, std::string_view valueName,
                      std::string_view value) {
  Store store;
  if (!LoadStore(store)) return false;
  StoreLine line = ParseLine(Escape(valueName, kNameDelimiters) + "=" + Escape(value, {}));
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
