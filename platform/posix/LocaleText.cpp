#include "platform/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "platform/Cp932.h"
#include "platform/PlatformTexts.h"

namespace tavorix::platform {

namespace {

constexpr char kCp932[] = "CP932";
constexpr char kReplacement[] = "?";
// Code points as the C library's wide characters, a form its converter has built in.
constexpr char kWideCharacters[] = "WCHAR_T";

// One iconv descriptor per direction, opened on first use and closed at exit; the locale's
// character set is looked up on every call, so a changed locale gets descriptors of its own.
class DescriptorCache {
 public:
  ~DescriptorCache() {
    for (const Entry& entry : entries_) iconv_close(entry.descriptor);
  }
  iconv_t Get(const char* to, const char* from) {
    for (const Entry& entry : entries_) {
      if (entry.to == to && entry.from == from) return entry.descriptor;
    }
    iconv_t descriptor = iconv_open(to, from);
    if (descriptor != kNoDescriptor) entries_.push_back({to, from, descriptor});
    return descriptor;
  }

  static inline const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

 private:
  struct Entry {
    std::string to, from;
    iconv_t descriptor;
  };
  std::vector<Entry> entries_;
};

DescriptorCache& Descriptors() {
  static DescriptorCache cache;
  return cache;
}

// Converts one complete character from the initial shift state; nullopt on any failure.
std::optional<std::string> ConvertPiece(const char* to, const char* from, std::string_view piece) {
  iconv_t descriptor = Descriptors().Get(to, from);
  if (descriptor == DescriptorCache::kNoDescriptor) return std::nullopt;
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char buffer[32];
  char* in = const_cast<char*>(piece.data());
  std::size_t inLeft = piece.size();
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  const std::size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  if (iconv(descriptor, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(buffer, out);
}

// A code page 932 text in the character set `codeset`, as Cp932ToLocale gives it.
std::string ConvertCp932Text(const char* codeset, std::string_view text) {
  std::string out;
  iconv_t descriptor = Descriptors().Get(codeset, kCp932);
  if (descriptor == DescriptorCache::kNoDescriptor) return std::string(text.size(), '?');
  // The whole text at once; only a character without a form in the locale (or cut off by the
  // end) is taken alone, and becomes "?".
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char buffer[1024];
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(descriptor, &in, &inLeft, &to, &outLeft);
    out.append(buffer, to);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t take = CharacterLength(std::string_view(in, inLeft), 0);
    out += kReplacement;
    in += take;
    inLeft -= take;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
  char* to = buffer;
  std::size_t outLeft = sizeof buffer;
  if (iconv(descriptor, nullptr, nullptr, &to, &outLeft) != static_cast<std::size_t>(-1)) {
    out.append(buffer, to);
  }
  return out;
}

// Cp932ToLocale by the converters alone: the text at once, the six characters of Cp932.h by their
// JIS names in any set but UTF-8.
std::string ConvertCp932ToLocale(const char* codeset, std::string_view text) {
  if (std::strcmp(codeset, "UTF-8") == 0) return ConvertCp932Text(codeset, text);
  // Any other set is asked for the six characters by their JIS names first: the JIS sets know
  // them by those alone.
  std::string out;
  std::size_t converted = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    const char32_t jis = length == 2 ? JisUnicodeName(CharacterCode(text.substr(at, 2))) : 0;
    const wchar_t wide = static_cast<wchar_t>(jis);
    const std::optional<std::string> form =
        jis == 0 ? std::nullopt
                 : ConvertPiece(codeset, kWideCharacters,
                                {reinterpret_cast<const char*>(&wide), sizeof wide});
    if (form) {
      out += ConvertCp932Text(codeset, text.substr(converted, at - converted));
      out += *form;
      converted = at + length;
    }
    at += length;
  }
  return out + ConvertCp932Text(codeset, text.substr(converted));
}

// What each code page 932 character becomes in one character set, each asked of the converters
// the first time it is met (a text of the program meets few of the codes), so that a text is
// converted by looking its characters up. The converters turn a text into the forms of its
// characters one after another (they start again after each character they cannot convert), so
// the lookups give their result exactly; a set with shift states, where a character's bytes
// depend on those before it, is left to the converters.
class LocaleForms {
 public:
  explicit LocaleForms(const char* codeset) : codeset_(codeset), usable_(!HasShiftStates()) {}

  const std::string& Codeset() const { return codeset_; }

  // False when the text is for the converters: a set with shift states, or a form too long to
  // keep.
  bool Append(std::string_view text, std::string& out) {
    if (!usable_) return false;
    // Each form is copied whole (its slot's bytes) and the end moved by its length.
    char buffer[kChunk * sizeof(Form::bytes) + sizeof(Form::bytes)];
    const auto* at = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const end = at + text.size();
    while (at != end) {
      const auto* const stop = at + std::min(static_cast<std::size_t>(end - at), kChunk);
      char* to = buffer;
      while (at < stop) {
        const std::uint8_t byte = *at;
        const Form* form;
        if (IsLeadByte(byte) && at + 1 != end) {
          form = &(*rows_[byte])[at[1]];
          if (form->length == kNotMade) form = &MakeDouble(byte, at[1]);
          at += 2;
        } else {
          form = &single_[byte];
          if (form->length == kNotMade) form = &MakeSingle(byte);
          ++at;
        }
        std::memcpy(to, form->bytes.data(), sizeof form->bytes);
        to += form->length;
      }
      out.append(buffer, to);
    }
    return usable_;
  }

 private:
  // A form's bytes, and their count; kNotMade before the converters were asked.
  struct Form {
    std::array<char, 15> bytes;
    std::uint8_t length = kNotMade;
  };
  static constexpr std::size_t kLongest = sizeof(Form::bytes);
  static constexpr std::uint8_t kNotMade = 0xFF;
  static constexpr std::size_t kChunk = 256;  // characters per stretch of the buffer
  using TrailBytes = std::array<Form, 256>;

  // Whether the converter ends a Japanese character with a shift sequence.
  bool HasShiftStates() const {
    iconv_t descriptor = Descriptors().Get(codeset_.c_str(), kCp932);
    if (descriptor == DescriptorCache::kNoDescriptor) return false;
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char buffer[32];
    char* in = const_cast<char*>(texts::kShiftStateProbe);
    std::size_t inLeft = sizeof texts::kShiftStateProbe - 1;
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const bool converted = iconv(descriptor, &in, &inLeft, &out, &outLeft) == 0;
    char* shift = out;
    iconv(descriptor, nullptr, nullptr, &out, &outLeft);
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    return converted && out != shift;
  }

  // A form too long to keep leaves this text and every later one to the converters.
  void Make(std::string_view character, Form& form) {
    const std::string text = ConvertCp932ToLocale(codeset_.c_str(), character);
    if (text.size() > kLongest) {
      usable_ = false;
      form.length = 0;  // written as nothing: the text is converted again
      return;
    }
    std::memcpy(form.bytes.data(), text.data(), text.size());
    form.length = static_cast<std::uint8_t>(text.size());
  }

  [[gnu::noinline]] const Form& MakeSingle(std::uint8_t byte) {
    const char character = static_cast<char>(byte);
    Form& form = single_[byte];
    Make({&character, 1}, form);
    return form;
  }

  // The row of a lead byte that no code was met of: none made, and never written.
  static TrailBytes& NoForms() {
    static TrailBytes none{};
    return none;
  }

  [[gnu::noinline]] const Form& MakeDouble(std::uint8_t lead, std::uint8_t trail) {
    if (rows_[lead] == &NoForms()) {
      made_.push_back(std::make_unique<TrailBytes>());
      rows_[lead] = made_.back().get();
    }
    const char character[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    Form& form = (*rows_[lead])[trail];
    Make({character, 2}, form);
    return form;
  }

  std::string codeset_;
  bool usable_;
  std::array<Form, 256> single_{};
  // The trail bytes of each lead byte, by the lead byte: NoForms() until a code of that lead byte
  // is met.
  std::array<TrailBytes*, 256> rows_ = [] {
    std::array<TrailBytes*, 256> rows;
    rows.fill(&NoForms());
    return rows;
  }();
  std::vector<std::unique_ptr<TrailBytes>> made_;
};

}  // namespace

void SetLocaleFromEnvironment() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (std::strcmp(codeset, "ANSI_X3.4-1968") != 0 && std::strcmp(codeset, "ASCII") != 0) return;
  constexpr char kUtf8Locale[] = "C.UTF-8";
  if (std::setlocale(LC_CTYPE, kUtf8Locale) == nullptr) return;
  setenv("LC_CTYPE", kUtf8Locale, 1);
  if (const char* all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') {
    setenv("LC_ALL", kUtf8Locale, 1);
  }
}

std::optional<std::size_t> LocaleCharacterLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  std::mbstate_t state{};
  wchar_t wide = 0;
  const std::size_t length = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
  if (length == static_cast<std::size_t>(-2)) return 0;
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return length == 0 ? 1 : length;  // a zero byte is a character of one byte
}

std::optional<std::string> LocaleCharacterToCp932(std::string_view character) {
  return ConvertPiece(kCp932, nl_langinfo(CODESET), character);
}

void AppendCp932ToLocale(std::string& out, std::string_view text) {
  const char* codeset = nl_langinfo(CODESET);
  // The forms of the set last asked for; a changed locale starts them anew.
  static std::unique_ptr<LocaleForms> forms;
  if (!forms || forms->Codeset() != codeset) forms = std::make_unique<LocaleForms>(codeset);
  const std::size_t start = out.size();
  if (forms->Append(text, out)) return;
  out.resize(start);
  out += ConvertCp932ToLocale(codeset, text);
}

std::string Cp932ToLocale(std::string_view text) {
  std::string out;
  AppendCp932ToLocale(out, text);
  return out;
}

bool LocaleConvertersAvailable() {
  const char* locale = nl_langinfo(CODESET);
  return ConvertPiece(kCp932, locale, "a").has_value() &&
         ConvertPiece(locale, kCp932, "a").has_value();
}

// Standard input is read in the locale's character set only.
bool InputFallbackAvailable() {
  return false;
}

std::optional<std::size_t> FallbackCharacterLength(std::string_view) {
  return std::nullopt;
}

std::optional<std::string> FallbackCharacterToCp932(std::string_view) {
  return std::nullopt;
}

}  // namespace tavorix::platform
