#include "platform/terminal/GlyphTable.h"

#include <locale.h>

#include <cstring>
#include <cwchar>
#include <optional>

#include "platform/Cp932.h"
#include "platform/terminal/CharsetConverter.h"

namespace tavorix::platform::terminal {
namespace {

constexpr char32_t kGetaMark = 0x3013;         // the traditional stand-in for a missing character
constexpr char32_t kControlPictures = 0x2400;  // visible symbols for the control bytes 0-31
constexpr char32_t kDeletePicture = 0x2421;

int LeadIndex(std::uint8_t lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
}

// Widths as a UTF-8 terminal sees them, whatever the locale of the process: the C library's table
// gives 2 for wide and full-width characters, 1 for narrow and ambiguous ones, -1 or 0 for
// controls and marks.
class UnicodeWidths {
 public:
  UnicodeWidths() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {}
  ~UnicodeWidths() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  UnicodeWidths(const UnicodeWidths&) = delete;
  UnicodeWidths& operator=(const UnicodeWidths&) = delete;

  // 0 when the width is unknown: the caller treats the character as one to reposition after.
  int Width(char32_t u) const {
    if (locale_ == nullptr) return u >= 0x20 && u < 0x7F ? 1 : 0;
    const locale_t previous = uselocale(locale_);
    const int width = wcwidth(static_cast<wchar_t>(u));
    uselocale(previous);
    return width;
  }

 private:
  locale_t locale_;
};

bool IsPrivateUse(char32_t u) {
  return (u >= 0xE000 && u <= 0xF8FF) || u >= 0xF0000;
}

bool IsUnicode(const std::string& codeset) {
  std::string plain;
  for (const char c : codeset) {
    if (c != '-' && c != '_') plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return plain == "UTF8";
}

}  // namespace

// The conversions and widths that the entries are made from.
class GlyphMaker {
 public:
  explicit GlyphMaker(const std::string& codeset)
      : unicode(IsUnicode(codeset)),
        toUnicode_(kUnicodeUnits, "CP932"),
        toTerminal_(codeset.c_str(), kUnicodeUnits) {}

  const bool unicode;  // the terminal's set is UTF-8

  std::optional<char32_t> Unicode(std::string_view cp932) {
    std::string out;
    toUnicode_.Reset();
    if (toUnicode_.Convert(cp932, out) != 0 || out.size() != 4) return std::nullopt;
    return ReadUtf32(out, 0);
  }

  std::optional<std::string> TerminalText(char32_t u) {
    const auto bytes = Utf32Bytes(u);
    std::string_view in(bytes.data(), bytes.size());
    std::string out;
    toTerminal_.Reset();
    if (toTerminal_.Convert(in, out) != 0 || out.empty() || out.size() > Glyph{}.text.size()) {
      return std::nullopt;
    }
    // A stateful character set would need its shift sequence back: take only those without one.
    std::string_view none;
    if (toTerminal_.Convert(none, out) != 0) return std::nullopt;
    return out;
  }

  int Width(char32_t u) const { return widths_.Width(u); }

 private:
  CharsetConverter toUnicode_;
  CharsetConverter toTerminal_;
  UnicodeWidths widths_;
};

namespace {

Glyph MakeGlyph(std::string_view text, bool reposition, bool substitute) {
  Glyph glyph;
  std::memcpy(glyph.text.data(), text.data(), text.size());
  glyph.length = static_cast<std::uint8_t>(text.size());
  glyph.reposition = reposition;
  glyph.substitute = substitute;
  return glyph;
}

// A stand-in the terminal surely shows `columns` wide: the character `u` where the terminal has it
// with that width, else question marks.
Glyph MakeSubstitute(GlyphMaker& maker, char32_t u, int columns) {
  if (const auto text = maker.TerminalText(u); text && maker.Width(u) == columns) {
    return MakeGlyph(*text, false, true);
  }
  return MakeGlyph(columns == 2 ? "??" : "?", false, true);
}

Glyph MakeSingle(GlyphMaker& maker, std::uint8_t byte, const Glyph& missing) {
  if (byte < 0x20) return MakeSubstitute(maker, kControlPictures + byte, 1);
  if (byte == 0x7F) return MakeSubstitute(maker, kDeletePicture, 1);
  if (IsLeadByte(byte)) return missing;
  const char cp932 = static_cast<char>(byte);
  const auto u = maker.Unicode({&cp932, 1});
  if (!u || IsPrivateUse(*u) || maker.Width(*u) != 1) return missing;
  const auto text = maker.TerminalText(*u);
  if (!text) return missing;
  const bool sure = *u < 0x7F || (*u >= 0xFF61 && *u <= 0xFF9F);
  return MakeGlyph(*text, !sure, false);
}

Glyph MakeDouble(GlyphMaker& maker, std::uint16_t code, const Glyph& missing) {
  const char cp932[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const auto u = maker.Unicode({cp932, 2});
  if (!u || IsPrivateUse(*u)) return missing;
  const int width = maker.Width(*u);
  if (width < 1) return missing;
  // A terminal of a JIS set knows the six characters of Cp932.h by their JIS names alone.
  const char32_t jis = maker.unicode ? 0 : JisUnicodeName(code);
  auto text = jis != 0 ? maker.TerminalText(jis) : std::nullopt;
  if (!text) text = maker.TerminalText(*u);
  if (!text) return missing;
  return MakeGlyph(*text, width != 2, false);
}

// The frame's pieces in the terminal's line characters where it shows them a column wide (an
// ambiguous width, so placed as the grid's ambiguous characters are); two columns wide where they
// are double-byte characters of its set; else plain ASCII. Returns the columns of a piece.
int MakeFramePieces(GlyphMaker& maker, bool unicode, std::array<Glyph, kFramePieces>& pieces) {
  int columns = 0;
  for (int i = 0; i < kFramePieces; ++i) {
    const auto u = maker.Unicode(kFramePieceForms[static_cast<std::size_t>(i)].cp932);
    const auto text = u ? maker.TerminalText(*u) : std::nullopt;
    const int width = !text ? 0 : unicode ? maker.Width(*u) : static_cast<int>(text->size());
    if (width < 1 || width > 2 || (columns != 0 && width != columns)) {
      columns = 0;
      break;
    }
    columns = width;
    pieces[static_cast<std::size_t>(i)] = MakeGlyph(*text, true, false);
  }
  if (columns != 0) return columns;
  for (int i = 0; i < kFramePieces; ++i) {
    const char ascii = kFramePieceForms[static_cast<std::size_t>(i)].ascii;
    pieces[static_cast<std::size_t>(i)] = MakeGlyph({&ascii, 1}, false, false);
  }
  return 1;
}

}  // namespace

GlyphTable::GlyphTable() = default;
GlyphTable::~GlyphTable() = default;
GlyphTable::GlyphTable(GlyphTable&&) noexcept = default;
GlyphTable& GlyphTable::operator=(GlyphTable&&) noexcept = default;

GlyphTable GlyphTable::Build(const std::string& codeset) {
  GlyphTable table;
  table.maker_ = std::make_unique<GlyphMaker>(codeset);
  GlyphMaker& maker = *table.maker_;
  table.missingSingle_ = MakeGlyph("?", false, true);
  table.missingDouble_ = MakeSubstitute(maker, kGetaMark, 2);
  table.frameColumns_ = MakeFramePieces(maker, maker.unicode, table.frame_);
  return table;
}

const Glyph& GlyphTable::Single(std::uint8_t byte) const {
  Glyph& glyph = single_[byte];
  if (glyph.length == 0) glyph = MakeSingle(*maker_, byte, missingSingle_);
  return glyph;
}

const Glyph& GlyphTable::Double(std::uint16_t code) const {
  const auto lead = static_cast<std::uint8_t>(code >> 8);
  if (!IsLeadByte(lead)) return Single(0x81);  // not a double-byte code: a lone stand-in
  std::unique_ptr<TrailBytes>& row = rows_[static_cast<std::size_t>(LeadIndex(lead))];
  if (!row) row = std::make_unique<TrailBytes>();
  Glyph& glyph = (*row)[code & 0xFF];
  if (glyph.length == 0) glyph = MakeDouble(*maker_, code, missingDouble_);
  return glyph;
}

const Glyph& GlyphTable::ForCell(const Cell& cell) const {
  if (cell.part != CellPart::Single) return Double(cell.code);
  if (IsFramePieceCode(cell.code)) return frame_[cell.code - kFramePieceCode];
  return Single(static_cast<std::uint8_t>(cell.code));
}

}  // namespace tavorix::platform::terminal
