// The floor for the long run from a pipe: the fortune's whole screen made by a plain program over
// byte arrays, from the same standard input and in the same bytes that a pipe run of Tavorix4
// writes. It is a yardstick for scripts/measure-speed.sh and is used by nothing else.
//
// It keeps an 80 × 24 grid of code page 932 bytes with the program's wrapping and scrolling rules,
// computes the pyramid on arrays of digits and writes every row that scrolled off, then the last
// screen, in the locale's character set. It covers names of printable characters: the echo, the
// 255-byte limit, leading and trailing spaces, a comma or colon asking for the line again, an empty
// name ending the run. Input that would type editing keys or a quoted name is refused with
// status 2.
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr std::size_t kLineLimit = 255;
constexpr unsigned char kBlank = ' ';

// The program's fixed texts, turned into code page 932 once at start.
constexpr char kManPrompt[] = "男性の名前を入力してください ： ";
constexpr char kWomanPrompt[] = "女性の名前を入力してください ： ";
constexpr char kAskAgain[] = "もう一度入力してください\r\n";
constexpr char kCalculating[] = "現在計算中.....";
constexpr char kNameLabel[] = "名前 ： ";
constexpr char kRateLead[] = "      お二人の恋愛成功率は　";
constexpr char kPercent[] = "％";
constexpr char kRateTail[] = "　です。";
constexpr char kPressAnyKey[] = "何かキーを押してください。";
constexpr char kSmallKana[] = "ぁぃぅぇぉっゃゅょゎ";
constexpr char kLargeKana[] = "あいうえおつやゆよわ";
constexpr char kKanaColumns[] =
    "あいうえおかきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどなにぬねの"
    "はひふへほばびぶべぼぱぴぷぺぽまみむめもや　ゆ　よらりるれろわ　　　を";
constexpr char kSyllabicN[] = "ん";

[[noreturn]] void Refuse(const char* why) {
  std::fprintf(stderr, "PyramidFloor: %s\n", why);
  std::exit(2);
}

bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether byte `k` of the bytes is a lead byte, classifying them from the first.
bool IsLeadAt(const unsigned char* bytes, std::size_t k) {
  std::size_t i = 0;
  while (i < k) i += IsLeadByte(bytes[i]) ? 2 : 1;
  return i == k && IsLeadByte(bytes[k]);
}

// One iconv direction. Convert() turns as much as it can; a piece with no form in the target is
// handed to `skip`, which says how many input bytes to pass over and appends a stand-in if any.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) Refuse("no converter for the locale");
  }
  ~Converter() { iconv_close(descriptor_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  template <typename Skip>
  void Convert(std::string_view text, std::string& out, Skip skip) {
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
      const std::size_t start = out.size();
      out.resize(start + inLeft * 4 + 16);
      char* to = out.data() + start;
      std::size_t toLeft = out.size() - start;
      const std::size_t result = iconv(descriptor_, &in, &inLeft, &to, &toLeft);
      const int failure = result == static_cast<std::size_t>(-1) ? errno : 0;
      out.resize(static_cast<std::size_t>(to - out.data()));
      if (failure == E2BIG || failure == 0) continue;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
      const std::size_t passed = skip(std::string_view(in, inLeft), out);
      in += passed;
      inLeft -= passed;
    }
  }

 private:
  iconv_t descriptor_;
};

// The locale's character set; a plain ASCII locale is taken as its UTF-8 form, as the program does.
const char* LocaleCodeset() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) codeset = nl_langinfo(CODESET);
  }
  return codeset;
}

// The grid of cells as a ring of rows; rows that scroll off and, at the end, the last screen go to
// the transcript in the locale's character set, each without its trailing blanks.
class Screen {
 public:
  explicit Screen(Converter& toLocale) : toLocale_(toLocale) {
    for (auto& row : cells_) row.fill(kBlank);
    transcript_.reserve(1 << 19);
  }

  // The bytes at the cursor: carriage return and line feed move it, every other byte takes a
  // cell, and a double-byte character that would start in the last column starts the next row.
  void Write(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
      const auto* stop = p;
      while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
      WriteRun(p, static_cast<std::size_t>(stop - p));
      if (stop == end) break;
      if (*stop == '\r') {
        column_ = 0;
      } else {
        NewLine();
      }
      p = stop + 1;
    }
  }

  // A print item: one that does not fit behind earlier text of the row starts the next row.
  void Print(std::string_view item, bool lineEnd) {
    if (column_ != 0 && column_ + item.size() > kColumns) Write("\r\n");
    Write(item);
    if (lineEnd) Write("\r\n");
  }

  // The transcript: what scrolled off, then the screen down to its last row that is not empty.
  const std::string& Transcript() {
    int last = kRows;
    while (last > 0 && TrimmedLength(Row(last - 1)) == 0) --last;
    for (int row = 0; row < last; ++row) AppendRow(Row(row));
    return transcript_;
  }

 private:
  using Cells = std::array<unsigned char, kColumns>;

  Cells& Row(int row) { return cells_[static_cast<std::size_t>((top_ + row) % kRows)]; }

  void WriteRun(const unsigned char* bytes, std::size_t count) {
    for (;;) {
      const std::size_t room = static_cast<std::size_t>(kColumns - column_);
      if (count <= room) break;
      std::size_t take = room;
      if (IsLeadAt(bytes, room - 1)) {
        Row(row_)[kColumns - 1] = kBlank;
        --take;
      }
      std::memcpy(Row(row_).data() + column_, bytes, take);
      NewLine();
      bytes += take;
      count -= take;
    }
    std::memcpy(Row(row_).data() + column_, bytes, count);
    column_ += static_cast<int>(count);
    if (column_ == kColumns) NewLine();
  }

  void NewLine() {
    column_ = 0;
    if (++row_ < kRows) return;
    row_ = kRows - 1;
    AppendRow(Row(0));
    Row(0).fill(kBlank);
    top_ = (top_ + 1) % kRows;
  }

  static std::size_t TrimmedLength(const Cells& cells) {
    std::size_t length = cells.size();
    while (length > 0 && cells[length - 1] == kBlank) --length;
    return length;
  }

  // A piece with no form in the locale shows as "?"; it is one character of one or two bytes.
  void AppendRow(const Cells& cells) {
    const std::string_view text(reinterpret_cast<const char*>(cells.data()), TrimmedLength(cells));
    toLocale_.Convert(text, transcript_, [](std::string_view rest, std::string& out) {
      out += '?';
      return IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2u : 1u;
    });
    transcript_ += '\n';
  }

  Converter& toLocale_;
  std::array<Cells, kRows> cells_;
  int top_ = 0;
  int row_ = 0;
  int column_ = 0;
  std::string transcript_;
};

// Standard input read as the program reads it: a line feed or a carriage return ends a line, and a
// line feed right after a carriage return belongs to it.
class Input {
 public:
  // The next line without its end; false at the end of input (the line holds what came before it).
  bool ReadLine(std::string& line) {
    line.clear();
    for (;;) {
      if (next_ == buffer_.size() && !Fill()) return false;
      const char byte = buffer_[next_++];
      const bool sameEnter = byte == '\n' && afterCarriageReturn_;
      afterCarriageReturn_ = byte == '\r';
      if (sameEnter) continue;
      if (byte == '\n' || byte == '\r') return true;
      line += byte;
    }
  }

  // Waits for one more byte, the key after the last prompt; false at the end of input.
  bool WaitKey() {
    for (;;) {
      if (next_ == buffer_.size() && !Fill()) return false;
      const bool sameEnter = afterCarriageReturn_ && buffer_[next_] == '\n';
      afterCarriageReturn_ = false;
      if (!sameEnter) return true;
      ++next_;
    }
  }

 private:
  bool Fill() {
    buffer_.resize(4096);
    next_ = 0;
    for (;;) {
      const ssize_t count = ::read(0, buffer_.data(), buffer_.size());
      if (count < 0 && errno == EINTR) continue;
      buffer_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
      return count > 0;
    }
  }

  std::string buffer_;
  std::size_t next_ = 0;
  bool afterCarriageReturn_ = false;
};

struct Texts {
  std::string manPrompt, womanPrompt, askAgain, calculating, nameLabel, rateLead, percent, rateTail,
      pressAnyKey, smallKana, largeKana, kanaColumns, syllabicN;
};

Texts MakeTexts() {
  Converter toCp932("CP932", "UTF-8");
  auto text = [&toCp932](const char* utf8) {
    std::string out;
    toCp932.Convert(utf8, out, [](std::string_view, std::string&) -> std::size_t {
      Refuse("a fixed text has no code page 932 form");
    });
    return out;
  };
  return {text(kManPrompt),   text(kWomanPrompt), text(kAskAgain),  text(kCalculating),
          text(kNameLabel),   text(kRateLead),    text(kPercent),   text(kRateTail),
          text(kPressAnyKey), text(kSmallKana),   text(kLargeKana), text(kKanaColumns),
          text(kSyllabicN)};
}

// A typed line in code page 932, as the line editor keeps it: characters with no form are dropped
// (the program beeps), and one that would pass the limit of 255 bytes is refused.
std::string TypedLine(std::string_view typed, Converter& toCp932) {
  std::string converted;
  toCp932.Convert(typed, converted, [](std::string_view rest, std::string&) {
    std::mbstate_t state{};
    const std::size_t length = std::mbrtowc(nullptr, rest.data(), rest.size(), &state);
    if (length == static_cast<std::size_t>(-2)) return rest.size();
    return length == static_cast<std::size_t>(-1) || length == 0 ? std::size_t{1} : length;
  });
  std::string line;
  for (std::size_t i = 0; i < converted.size();) {
    const auto byte = static_cast<unsigned char>(converted[i]);
    if (byte < 0x20) Refuse("editing keys in the input are not covered");
    const std::size_t size = IsLeadByte(byte) && i + 1 < converted.size() ? 2 : 1;
    if (line.size() + size <= kLineLimit) line.append(converted, i, size);
    i += size;
  }
  return line;
}

// The name in a typed line without its leading and trailing half-width spaces, or false when the
// line holds a second field and must be typed again.
bool NameField(const std::string& line, std::string& name) {
  if (line.find('"') != std::string::npos) Refuse("quoted names are not covered");
  if (line.find_first_of(",:") != std::string::npos) return false;
  const std::size_t first = line.find_first_not_of(' ');
  name =
      first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') + 1 - first);
  return true;
}

// The prompt, the typed line echoed behind it and the line end, again after a line of two fields.
// False when the run ends here: the end of input, or an empty name.
bool AskName(Screen& screen, Input& input, Converter& toCp932, const std::string& prompt,
             const std::string& askAgain, std::string& name) {
  std::string typed;
  for (;;) {
    screen.Write(prompt);
    const bool ended = !input.ReadLine(typed);
    const std::string line = TypedLine(typed, toCp932);
    screen.Write(line);
    if (ended) return false;
    screen.Write("\r\n");
    if (NameField(line, name)) return !name.empty();
    screen.Write(askAgain);
  }
}

std::uint16_t CodeAt(const std::string& text, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << 8 |
                                    static_cast<unsigned char>(text[i + 1]));
}

// Small kana folded into large ones, then one digit per character: its vowel column in the kana
// table, 0 for the syllabic n, 5 for every character that the table does not hold.
std::vector<std::uint8_t> FirstRow(std::string& combined, const Texts& texts) {
  static std::array<std::uint8_t, 0x10000> digitPlusOne{};
  const std::string& table = texts.kanaColumns;
  for (std::size_t i = 0, position = 1; i + 1 < table.size(); i += 2, ++position) {
    std::uint8_t& entry = digitPlusOne[CodeAt(table, i)];
    if (entry == 0) entry = static_cast<std::uint8_t>(position % 5 == 0 ? 6 : position % 5 + 1);
  }
  digitPlusOne[CodeAt(texts.syllabicN, 0)] = 1;

  std::vector<std::uint8_t> row;
  row.reserve(combined.size());
  for (std::size_t i = 0; i < combined.size();) {
    if (!IsLeadByte(static_cast<unsigned char>(combined[i])) || i + 1 == combined.size()) {
      row.push_back(5);
      ++i;
      continue;
    }
    for (std::size_t j = 0; j < texts.smallKana.size(); j += 2) {
      if (CodeAt(combined, i) == CodeAt(texts.smallKana, j)) {
        combined[i] = texts.largeKana[j];
        combined[i + 1] = texts.largeKana[j + 1];
      }
    }
    const std::uint8_t entry = digitPlusOne[CodeAt(combined, i)];
    row.push_back(entry == 0 ? 5 : static_cast<std::uint8_t>(entry - 1));
    i += 2;
  }
  return row;
}

void PrintDigits(Screen& screen, const std::uint8_t* digits, std::size_t count, bool lineEnd,
                 std::string& buffer) {
  buffer.resize(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    buffer[2 * i] = '\x82';
    buffer[2 * i + 1] = static_cast<char>(0x4F + digits[i]);
  }
  screen.Print(buffer, lineEnd);
}

void Run(Screen& screen, Input& input, Converter& toCp932, const Texts& texts) {
  std::string man, woman;
  screen.Print("", true);
  if (!AskName(screen, input, toCp932, texts.manPrompt, texts.askAgain, man)) return;
  screen.Print("", true);
  if (!AskName(screen, input, toCp932, texts.womanPrompt, texts.askAgain, woman)) return;

  std::string combined = man + woman;
  screen.Print("", true);
  screen.Print("     ", false);
  screen.Print(texts.calculating, true);
  std::vector<std::uint8_t> row = FirstRow(combined, texts);
  screen.Print("", true);
  screen.Print(texts.nameLabel, false);
  screen.Print(combined, true);

  const std::string indent(8, ' ');
  const std::string spaces(row.size(), ' ');
  std::string digits;
  screen.Print(indent, false);
  PrintDigits(screen, row.data(), row.size(), true, digits);
  std::size_t length = row.size();
  for (std::size_t k = 1; length > 2; ++k) {
    --length;
    for (std::size_t i = 0; i < length; ++i)
      row[i] = static_cast<std::uint8_t>((row[i] + row[i + 1]) % 10);
    screen.Print(indent, false);
    screen.Print(std::string_view(spaces).substr(0, k), false);
    PrintDigits(screen, row.data(), length, true, digits);
    if (length == 3 && row[0] == 1 && row[1] == 0 && row[2] == 0) break;
  }

  screen.Print("", true);
  screen.Print(texts.rateLead, false);
  PrintDigits(screen, row.data(), length, false, digits);
  screen.Print(texts.percent, false);
  screen.Print(texts.rateTail, true);
  screen.Print("", true);
  screen.Print(texts.pressAnyKey, true);
  input.WaitKey();
}

}  // namespace

int main() {
  Converter toLocale(LocaleCodeset(), "CP932");
  Converter toCp932("CP932", nl_langinfo(CODESET));
  const Texts texts = MakeTexts();
  Screen screen(toLocale);
  Input input;
  Run(screen, input, toCp932, texts);
  const std::string& transcript = screen.Transcript();
  for (std::size_t written = 0; written < transcript.size();) {
    const ssize_t count = ::write(1, transcript.data() + written, transcript.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return 1;
    written += static_cast<std::size_t>(count);
  }
  return 0;
}
