// The settings store on Windows: the registry, the user's own values under HKEY_CURRENT_USER read
// first, then the machine's under HKEY_LOCAL_MACHINE. Key paths and value names are UTF-8 here
// and wide in the registry; a string value is read as UTF-8 (the character set of paths in this
// program on Windows), any other value as its bytes.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <vector>

#include "platform/UserSettings.h"
#include "platform/win32/WideText.h"

namespace tavorix::platform {

namespace {

struct Hive {
  HKEY root;
  const char* name;
  bool perUser;
};

const Hive kHives[] = {{HKEY_CURRENT_USER, "HKEY_CURRENT_USER", true},
                       {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", false}};

// Closes the key on every road out.
class OpenKey {
 public:
  OpenKey() = default;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY* Receive() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool IsString(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// One hive's answer: whether the key is there, why it could not be read, and the value.
SettingPlace Look(const Hive& hive, std::string_view keyPath, std::string_view valueName) {
  SettingPlace place;
  place.name = std::string(hive.name) + "\\" + std::string(keyPath);
  place.perUser = hive.perUser;
  OpenKey key;
  const LSTATUS opened = RegOpenKeyExW(hive.root, win32::Utf8ToWide(keyPath).c_str(), 0,
                                       KEY_QUERY_VALUE, key.Receive());
  if (opened != ERROR_SUCCESS) {
    if (opened != ERROR_FILE_NOT_FOUND) place.problem = "the key cannot be opened";
    return place;
  }
  place.present = true;
  const std::wstring name = win32::Utf8ToWide(valueName);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return place;
  }
  // The value may grow between the calls: read again until it fits.
  std::vector<BYTE> data;
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    data.resize(size + sizeof(wchar_t));
    size = static_cast<DWORD>(data.size());
    status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, data.data(), &size);
  }
  if (status != ERROR_SUCCESS) {
    place.problem = "the value cannot be read";
    return place;
  }
  data.resize(size);
  if (!IsString(type)) {
    place.value = std::string(data.begin(), data.end());
    return place;
  }
  std::wstring text(size / sizeof(wchar_t), L'\0');
  std::copy_n(data.data(), text.size() * sizeof(wchar_t), reinterpret_cast<BYTE*>(text.data()));
  // A stored string usually ends with its zero; the text is what comes before it.
  if (const std::size_t zero = text.find(L'\0'); zero != std::wstring::npos) text.resize(zero);
  place.value = win32::WideToUtf8(text);
  return place;
}

}  // namespace

std::optional<std::string> ReadUserSetting(std::string_view keyPath, std::string_view valueName) {
  for (const Hive& hive : kHives) {
    SettingPlace place = Look(hive, keyPath, valueName);
    if (place.value) return place.value;
  }
  return std::nullopt;
}

std::vector<SettingPlace> InspectUserSetting(std::string_view keyPath, std::string_view valueName) {
  std::vector<SettingPlace> places;
  for (const Hive& hive : kHives) places.push_back(Look(hive, keyPath, valueName));
  return places;
}

bool WriteUserSetting(std::string_view keyPath, std::string_view valueName,
                      std::string_view value) {
  OpenKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, win32::Utf8ToWide(keyPath).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Receive(),
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring text = win32::Utf8ToWide(value);
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.Get(), win32::Utf8ToWide(valueName).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

}  // namespace tavorix::platform
