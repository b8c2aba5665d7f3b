#include "platform/terminal/KeyDecoder.h"

#include <array>
#include <cstdint>

namespace tavorix::platform::terminal {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::size_t kLongestSequence = 32;
constexpr std::string_view kX10Mouse = "\x1b[M";

constexpr std::uint16_t FunctionKey(int n) {
  return static_cast<std::uint16_t>(kKeyF1 + n - 1);
}

// The "CSI number ~" keys of the VT220 and its descendants.
struct TildeKey {
  int number;
  std::uint16_t key;
};
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, kKeyHome},        {2, kKeyInsert},       {3, kKeyDelete},       {4, kKeyEnd},
    {5, kKeyPrior},       {6, kKeyNext},         {7, kKeyHome},         {8, kKeyEnd},
    {11, FunctionKey(1)}, {12, FunctionKey(2)},  {13, FunctionKey(3)},  {14, FunctionKey(4)},
    {15, FunctionKey(5)}, {17, FunctionKey(6)},  {18, FunctionKey(7)},  {19, FunctionKey(8)},
    {20, FunctionKey(9)}, {21, FunctionKey(10)}, {23, FunctionKey(11)}, {24, FunctionKey(12)},
}};

// The keys named by the final byte of "CSI 1;m X" and "SS3 X".
std::uint16_t LetterKey(char final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return FunctionKey(1);
    case 'Q': return FunctionKey(2);
    case 'R': return FunctionKey(3);
    case 'S': return FunctionKey(4);
    default: return 0;
  }
}

// rxvt sends its arrows with a modifier as the small letters of "CSI A" to "CSI D".
std::uint16_t RxvtArrow(char final) {
  return final >= 'a' && final <= 'd' ? LetterKey(static_cast<char>(final - 'a' + 'A')) : 0;
}

// Parameters of a sequence: numbers separated by ';', -1 where one is left out.
std::vector<int> Parameters(std::string_view body) {
  std::vector<int> numbers{-1};
  for (const char c : body) {
    if (c == ';') {
      numbers.push_back(-1);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
      numbers.back() = (numbers.back() < 0 ? 0 : numbers.back() * 10) + (c - '0');
    }
  }
  return numbers;
}

// The modifier parameter is 1 + a sum of 1 Shift, 2 Alt, 4 Control, 8 Meta (taken as Alt).
std::uint8_t Modifiers(const std::vector<int>& parameters, std::size_t at) {
  if (at >= parameters.size() || parameters[at] < 2) return 0;
  const int bits = parameters[at] - 1;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= kModifierShift;
  if (bits & (2 | 8)) modifiers |= kModifierAlt;
  if (bits & 4) modifiers |= kModifierControl;
  return modifiers;
}

// The second byte of the control strings that a terminal may send: OSC, DCS, APC, PM and SOS.
bool IsControlStringStart(char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

bool IsControl(char byte) {
  const auto b = static_cast<std::uint8_t>(byte);
  return b < 0x20 || b == 0x7F;
}

// A typed control byte as a character: the terminal's erase key (DEL) is Backspace.
std::uint16_t ControlCharacter(char byte) {
  return byte == '\x7f' ? 0x08 : static_cast<std::uint8_t>(byte);
}

// A key that the terminal sends in full with its modifiers ("CSI 27 ; m ; c ~", "CSI c ; m u"),
// as the key would type it otherwise: Ctrl with a letter its control byte, Alt with a printable
// key nothing (Alt+Space the system menu), the rest the character itself. Keys beyond ASCII, and
// the keypad's and other keys' private numbers, type nothing.
void InterpretFullKey(int code, std::uint8_t modifiers, std::vector<InputEvent>& out) {
  if (code < 0 || code > 0x7F) return;
  if (code == 0x1B) {
    out.push_back(InputEvent::Key(kKeyEscape));
    return;
  }
  if (IsControl(static_cast<char>(code))) {
    out.push_back(InputEvent::Character(ControlCharacter(static_cast<char>(code))));
    return;
  }
  if ((modifiers & kModifierAlt) != 0) {
    if (code == ' ') out.push_back(InputEvent::SystemMenu());
    return;
  }
  const bool letterLike = (code >= '@' && code <= '_') || (code >= 'a' && code <= 'z');
  if ((modifiers & kModifierControl) != 0 && letterLike) code &= 0x1F;
  out.push_back(InputEvent::Character(static_cast<std::uint16_t>(code)));
}

void InterpretMouse(const std::vector<int>& p, char final, std::vector<InputEvent>& out) {
  // SGR mouse report "CSI < button ; column ; row M" for a press, "m" for a release; the button
  // number carries 4 Shift, 8 Meta, 16 Control, 32 motion, 64 wheel and 128 the extra buttons.
  const int button = p[0];
  if (button < 0 || (button & (128 | 32)) != 0 || (final != 'M' && final != 'm')) return;
  if ((button & 64) != 0) {
    if (final != 'M') return;
    const int wheel = button & 3;
    const bool shift = (button & 4) != 0;
    const bool horizontal = wheel >= 2 || shift;
    const bool up = wheel == 0 || wheel == 2;
    out.push_back(InputEvent::Wheel(horizontal ? ScrollBar::Horizontal : ScrollBar::Vertical,
                                    up ? ScrollRequest::LineUp : ScrollRequest::LineDown));
    return;
  }
  // The left and the right button; the middle one has no use here.
  if ((button & 3) != 0 && (button & 3) != 2) return;
  if (p.size() < 3 || p[1] < 1 || p[2] < 1) return;
  out.push_back(InputEvent::Button((button & 3) == 0 ? MouseButton::Left : MouseButton::Right,
                                   final == 'M', {p[1] - 1, p[2] - 1}));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
  static constexpr const char* kKinds[] = {"Character",     "Key",        "Wheel",   "SystemMenu",
                                           "Unconvertible", "ButtonDown", "ButtonUp"};
  out << kKinds[static_cast<int>(event.kind)] << "(0x" << std::hex << event.code << std::dec;
  if (event.modifiers != 0) out << " modifiers " << int{event.modifiers};
  if (event.kind == InputKind::Wheel) out << " bar " << static_cast<int>(event.bar);
  if (event.kind == InputKind::ButtonDown || event.kind == InputKind::ButtonUp)
    out << " cell " << event.column << ',' << event.row;
  return out << ')';
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now, std::vector<InputEvent>& out) {
  now_ = now;
  for (const char byte : bytes) {
    if (pasting_) {
      FeedPaste(byte, out);
    } else if (!sequence_.empty()) {
      FeedSequence(byte, out);
    } else {
      FeedGround(byte, out);
    }
  }
  FlushText(out);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (sequence_.empty()) return std::nullopt;
  return sequenceStart_ + kEscapeTimeout;
}

void KeyDecoder::Expire(Clock::time_point now, std::vector<InputEvent>& out) {
  if (sequence_.empty() || now < sequenceStart_ + kEscapeTimeout) return;
  // A lone Escape is the key; the start of a sequence that never finished is dropped.
  if (sequence_.size() == 1) out.push_back(InputEvent::Key(kKeyEscape));
  sequence_.clear();
}

void KeyDecoder::FeedGround(char byte, std::vector<InputEvent>& out) {
  if (!IsControl(byte)) {
    textRun_ += byte;
    return;
  }
  FlushText(out);
  text_.Interrupt(out);
  if (byte == kEscape) {
    StartSequence();
  } else {
    out.push_back(InputEvent::Character(ControlCharacter(byte)));
  }
}

void KeyDecoder::StartSequence() {
  sequence_ = kEscape;
  sequenceStart_ = now_;
}

void KeyDecoder::FlushText(std::vector<InputEvent>& out) {
  if (textRun_.empty()) return;
  text_.Feed(textRun_, out);
  textRun_.clear();
}

void KeyDecoder::FeedSequence(char byte, std::vector<InputEvent>& out) {
  const auto b = static_cast<std::uint8_t>(byte);
  if (sequence_.size() == 1) {
    if (byte == '[' || byte == 'O' || IsControlStringStart(byte)) {
      sequence_ += byte;
    } else if (byte == ' ') {
      sequence_.clear();
      out.push_back(InputEvent::SystemMenu());
    } else if (IsControl(byte) || b >= 0x80) {
      // The Escape key, then whatever follows it on its own.
      sequence_.clear();
      out.push_back(InputEvent::Key(kKeyEscape));
      FeedGround(byte, out);
    } else {
      sequence_.clear();  // Alt with a printable key types nothing
    }
    return;
  }

  if (IsControlStringStart(sequence_[1])) {
    FeedControlString(byte);
    return;
  }
  if (sequence_.starts_with(kX10Mouse)) {
    // The three raw bytes of an X10 mouse report, whatever their values.
    sequence_ += byte;
    if (sequence_.size() == kX10Mouse.size() + 3) {
      InterpretX10Mouse(std::string_view(sequence_).substr(kX10Mouse.size()), out);
      sequence_.clear();
    }
    return;
  }
  const bool ss3 = sequence_[1] == 'O';
  const bool linuxFunctionKey = sequence_ == "\x1b[[";
  // rxvt ends its Shift forms of the "CSI number ~" keys with '$', which elsewhere is an
  // intermediate byte before the final one: it ends a sequence that holds a number alone.
  const bool rxvtShift = byte == '$' && !ss3 && sequence_.size() > 2 &&
                         sequence_.find_first_not_of("0123456789", 2) == std::string::npos;
  if (byte == 'M' && sequence_ == "\x1b[") {
    sequence_ += byte;  // an X10 mouse report: three bytes follow
    return;
  }
  if ((b >= 0x40 && b <= 0x7E && !(byte == '[' && sequence_ == "\x1b[")) || rxvtShift) {
    const std::string body = sequence_.substr(2);
    const bool overlong = sequence_.size() >= kLongestSequence;
    sequence_.clear();
    if (overlong) return;
    if (linuxFunctionKey) {
      if (byte >= 'A' && byte <= 'E') out.push_back(InputEvent::Key(FunctionKey(byte - 'A' + 1)));
    } else if (ss3) {
      InterpretSs3(body, byte, out);
    } else {
      InterpretCsi(body, byte, out);
    }
    return;
  }
  const bool parameterByte =
      b >= 0x20 && b <= 0x3F && !linuxFunctionKey && (!ss3 || (byte >= '0' && byte <= '9'));
  if (parameterByte || byte == '[') {
    if (sequence_.size() < kLongestSequence) sequence_ += byte;
    return;
  }
  // Not a sequence after all: drop what was collected and take the byte as it is.
  sequence_.clear();
  FeedGround(byte, out);
}

// A terminal's reports and replies in control strings (operating system commands, device
// controls and the like) are nobody's typing: everything up to the string terminator (BEL, or
// Escape and backslash) is dropped. A string cut off by the Escape timeout is dropped as well.
void KeyDecoder::FeedControlString(char byte) {
  if (byte == '\a' || (byte == '\\' && sequence_.back() == kEscape)) {
    sequence_.clear();
    return;
  }
  sequence_.resize(2);
  if (byte == kEscape) sequence_ += byte;
}

void KeyDecoder::InterpretCsi(std::string_view body, char final, std::vector<InputEvent>& out) {
  const char marker = body.empty() ? '\0' : body.front();
  if (marker == '<') {
    InterpretMouse(Parameters(body.substr(1)), final, out);
    return;
  }
  if (marker == '?' || marker == '>' || marker == '=') return;

  const std::vector<int> p = Parameters(body);
  if (final == 'u' || (final == '~' && p[0] == 27 && p.size() >= 3)) {
    InterpretFullKey(final == 'u' ? p[0] : p[2], Modifiers(p, 1), out);
    return;
  }
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (p[0] == 200 && final == '~') {
      pasting_ = true;
      pasteEndMatched_ = 0;
      pasteAfterReturn_ = false;
      return;
    }
    // rxvt's forms carry the modifier in the final byte: '$' Shift, '^' Ctrl, '@' both.
    const std::uint8_t modifiers = final == '$'   ? kModifierShift
                                   : final == '^' ? kModifierControl
                                   : final == '@' ? kModifierControl | kModifierShift
                                                  : Modifiers(p, 1);
    for (const TildeKey& key : kTildeKeys) {
      if (key.number == p[0]) out.push_back(InputEvent::Key(key.key, modifiers));
    }
    return;
  }
  // rxvt's Shift+arrows.
  if (const std::uint16_t arrow = RxvtArrow(final); arrow != 0 && p.size() == 1 && p[0] < 0) {
    out.push_back(InputEvent::Key(arrow, kModifierShift));
    return;
  }
  if (final == 'Z') {
    out.push_back(InputEvent::Character('\t'));  // Shift+Tab
    return;
  }
  // "CSI X" and "CSI 1 ; m X"; other numbers before the letter are reports, not keys.
  if (p[0] > 1) return;
  if (const std::uint16_t key = LetterKey(final)) {
    out.push_back(InputEvent::Key(key, Modifiers(p, 1)));
  }
}

void KeyDecoder::InterpretSs3(std::string_view body, char final, std::vector<InputEvent>& out) {
  if (final == 'M') {
    out.push_back(InputEvent::Character('\r'));  // Enter of the keypad
    return;
  }
  // rxvt's Ctrl+arrows.
  if (const std::uint16_t arrow = RxvtArrow(final); arrow != 0 && body.empty()) {
    out.push_back(InputEvent::Key(arrow, kModifierControl));
    return;
  }
  // Older terminals put the modifier between SS3 and the letter.
  const std::vector<int> p = Parameters(body);
  if (const std::uint16_t key = LetterKey(final))
    out.push_back(InputEvent::Key(key, Modifiers(p, 0)));
}

// An X10 report: the button code, column and row, each as a byte 32 higher. A release names no
// button; it is the release of the one pressed last.
void KeyDecoder::InterpretX10Mouse(std::string_view report, std::vector<InputEvent>& out) {
  const int button = static_cast<std::uint8_t>(report[0]) - 32;
  const std::vector<int> p = {button, static_cast<std::uint8_t>(report[1]) - 32,
                              static_cast<std::uint8_t>(report[2]) - 32};
  if ((button & 64) == 0 && (button & 3) == 3) {
    InterpretMouse({(button & ~3) | x10Pressed_, p[1], p[2]}, 'm', out);
    return;
  }
  if ((button & 64) == 0) x10Pressed_ = button & 3;
  InterpretMouse(p, 'M', out);
}

void KeyDecoder::FeedPaste(char byte, std::vector<InputEvent>& out) {
  if (byte == kPasteEnd[pasteEndMatched_]) {
    if (++pasteEndMatched_ == kPasteEnd.size()) {
      FlushText(out);
      text_.Interrupt(out);
      pasting_ = false;
      pasteEndMatched_ = 0;
    }
    return;
  }
  // The bytes that looked like the end marker were pasted text after all.
  const std::size_t matched = pasteEndMatched_;
  pasteEndMatched_ = 0;
  for (std::size_t i = 0; i < matched; ++i) PasteByte(kPasteEnd[i], out);
  if (byte == kPasteEnd[0]) {
    pasteEndMatched_ = 1;
  } else {
    PasteByte(byte, out);
  }
}

void KeyDecoder::PasteByte(char byte, std::vector<InputEvent>& out) {
  const bool afterReturn = pasteAfterReturn_;
  pasteAfterReturn_ = byte == '\r';
  if (!IsControl(byte)) {
    textRun_ += byte;
    return;
  }
  FlushText(out);
  text_.Interrupt(out);
  // Pasted line ends type Enter, one per line whether they are CR, LF or CR LF. Every other
  // control byte is left out: pasted text is text, never the break or an editing key.
  if (byte == '\r' || (byte == '\n' && !afterReturn)) out.push_back(InputEvent::Character('\r'));
}

}  // namespace tavorix::platform::terminal
