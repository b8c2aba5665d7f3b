/*
 * Feeds raw terminal bytes to the key decoder and compares the input events that come out. Each
 * table entry lists the reads in order, and Decode plays them into one decoder on a simulated
 * clock, so state carries over from read to read as it does when a terminal splits a sequence. The
 * four suites cover text in several encodings, key sequences, the double meaning of the Escape
 * byte, and mouse reports with pasted text. A last test steps through the deadline by hand.
 */
#include "platform/terminal/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavorix::platform::terminal {
namespace {

using E = InputEvent;
constexpr const char* kPause = "<pause>";  // the Escape timeout passes between two reads

// Each string in reads is one Feed call, so where a sequence is cut is part of the case. events is
// the total over all reads. codeset comes last so that UTF-8 cases can leave it out.
struct DecoderCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<InputEvent> events;
  const char* codeset = "UTF-8";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecoderCase. Test names carry only an index; this puts the case's name into the failure output
// in place of a dump of the struct's bytes.
void PrintTo(const DecoderCase& c, std::ostream* out) {
  *out << c.name;
}

// Time starts at the clock's epoch and moves only here, so no case sleeps or depends on the speed
// of the machine. Feed and Expire append to the same vector, which keeps events in the order they
// were produced.
std::vector<InputEvent> Decode(const DecoderCase& c) {
  KeyDecoder decoder(c.codeset);
  KeyDecoder::Clock::time_point now{};
  std::vector<InputEvent> events;
  for (const std::string& read : c.reads) {
    if (read == kPause) {
      // Moves exactly to the deadline set by the read before: a read at 1 ms and a pause give 1 ms
      // plus the timeout, which already counts as expired.
      now += KeyDecoder::kEscapeTimeout;
      decoder.Expire(now, events);
      continue;
    }
    now += std::chrono::milliseconds(1);
    decoder.Feed(read, now, events);
  }
  return events;
}

class KeyDecoderTest : public testing::TestWithParam<DecoderCase> {};

TEST_P(KeyDecoderTest, TurnsBytesIntoEvents) {
  EXPECT_EQ(Decode(GetParam()), GetParam().events);
}

// Function key codes are consecutive, so F5 is F1 plus 4.
const std::uint16_t kF1 = kKeyF1, kF5 = kKeyF1 + 4, kF10 = kKeyF10, kF12 = kKeyF12;
const std::uint8_t kShift = kModifierShift, kCtrl = kModifierControl, kAlt = kModifierAlt;

// Characters come out as code page 932 codes whatever the terminal's encoding: あ is 0x82A0 from
// UTF-8 E3 81 82, from EUC-JP A4 A2 and from Shift_JIS 82 A0. A half-width kana is a single byte,
// 0xB1. Input without such a code, or broken off by a control byte, gives one Unconvertible event
// and leaves its neighbours intact. Both 0x7F and 0x08 arrive as backspace, 8.
INSTANTIATE_TEST_SUITE_P(
    Text, KeyDecoderTest,
    testing::Values(
        DecoderCase{"Ascii", {"ab"}, {E::Character('a'), E::Character('b')}},
        DecoderCase{"SeveralKanaInOneRead",
                    {"たろう"},
                    {E::Character(0x82BD), E::Character(0x82EB), E::Character(0x82A4)}},
        DecoderCase{"Utf8SplitAcrossReads",
                    {"\xe3\x81", "\x82", "\xe3", "\x81\x84"},
                    {E::Character(0x82A0), E::Character(0x82A2)}},
        DecoderCase{"HalfWidthKana", {"ｱ"}, {E::Character(0xB1)}},
        DecoderCase{"NoCodePage932Form",
                    {"a한b"},
                    {E::Character('a'), E::Unconvertible(), E::Character('b')}},
        DecoderCase{"InvalidUtf8",
                    {"\xff"
                     "a"},
                    {E::Unconvertible(), E::Character('a')}},
        DecoderCase{
            "CutShortByAControl", {"\xe3\x81", "\r"}, {E::Unconvertible(), E::Character('\r')}},
        DecoderCase{"ControlCharacters",
                    {"\x03\r\t\x7f\x08"},
                    {E::Character(3), E::Character('\r'), E::Character('\t'), E::Character(8),
                     E::Character(8)}},
        DecoderCase{
            "EucJp", {"\xa4\xa2\x8e\xb1"}, {E::Character(0x82A0), E::Character(0xB1)}, "EUC-JP"},
        DecoderCase{"EucJpSplit", {"\xa4", "\xa2"}, {E::Character(0x82A0)}, "EUC-JP"},
        DecoderCase{"ShiftJis",
                    {"\x82\xa0"
                     "A"},
                    {E::Character(0x82A0), E::Character('A')},
                    "SHIFT_JIS"}));

// The modifier parameter is one more than a sum of Shift 1, Alt 2 and Control 4: in "1;2H" 2 - 1
// is Shift, in "3;5~" 5 - 1 is Control, in "1;3C" 3 - 1 is Alt. Control with a letter sent as a
// number becomes its control code: 99, a "c", gives 3 and 108 gives 12. A dollar sign ends an rxvt
// key after a single number, but after "4;1" it belongs to a report that runs on to its final "y".
// Unknown sequences are swallowed up to their final byte.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTest,
    testing::Values(
        DecoderCase{"Arrows",
                    {"\x1b[A\x1b[B\x1b[C\x1b[D"},
                    {E::Key(kKeyUp), E::Key(kKeyDown), E::Key(kKeyRight), E::Key(kKeyLeft)}},
        DecoderCase{"ApplicationArrows", {"\x1bOA\x1bOD"}, {E::Key(kKeyUp), E::Key(kKeyLeft)}},
        DecoderCase{"HomeForms",
                    {"\x1b[H\x1bOH\x1b[1~\x1b[7~"},
                    {E::Key(kKeyHome), E::Key(kKeyHome), E::Key(kKeyHome), E::Key(kKeyHome)}},
        DecoderCase{"ShiftHome", {"\x1b[1;2H"}, {E::Key(kKeyHome, kShift)}},
        DecoderCase{"InsertDelete", {"\x1b[2~\x1b[3~"}, {E::Key(kKeyInsert), E::Key(kKeyDelete)}},
        DecoderCase{"ControlDelete", {"\x1b[3;5~"}, {E::Key(kKeyDelete, kCtrl)}},
        DecoderCase{"EndAndPages",
                    {"\x1b[F\x1b[4~\x1b[5~\x1b[6~"},
                    {E::Key(kKeyEnd), E::Key(kKeyEnd), E::Key(kKeyPrior), E::Key(kKeyNext)}},
        DecoderCase{"XtermFunctionKeys",
                    {"\x1bOP\x1b[15~\x1b[21~\x1b[24~"},
                    {E::Key(kF1), E::Key(kF5), E::Key(kF10), E::Key(kF12)}},
        DecoderCase{"ModifiedFunctionKeys",
                    {"\x1b[1;2P\x1b[24;5~\x1bO2P"},
                    {E::Key(kF1, kShift), E::Key(kF12, kCtrl), E::Key(kF1, kShift)}},
        DecoderCase{"LinuxConsoleFunctionKeys",
                    {"\x1b[[A\x1b[[E\x1b[17~"},
                    {E::Key(kF1), E::Key(kF5), E::Key(kKeyF1 + 5)}},
        DecoderCase{"Vt220FunctionKeys", {"\x1b[11~\x1b[14~"}, {E::Key(kF1), E::Key(kKeyF1 + 3)}},
        DecoderCase{"AltArrow", {"\x1b[1;3C"}, {E::Key(kKeyRight, kAlt)}},
        // rxvt's forms: Shift ends the "CSI number" keys with '$', Ctrl with '^', both with '@';
        // Shift+arrows end in a small letter, Ctrl+arrows are SS3 and a small letter. The key
        // typed next is its own.
        DecoderCase{
            "RxvtModifiedKeys",
            {"\x1b[7$x\x1b[3$\x1b[7^\x1b[3@\x1b[d\x1b[c\x1bOa\x1bOd"},
            {E::Key(kKeyHome, kShift), E::Character('x'), E::Key(kKeyDelete, kShift),
             E::Key(kKeyHome, kCtrl), E::Key(kKeyDelete, kCtrl | kShift), E::Key(kKeyLeft, kShift),
             E::Key(kKeyRight, kShift), E::Key(kKeyUp, kCtrl), E::Key(kKeyLeft, kCtrl)}},
        DecoderCase{"ADollarInsideAReportIsNotAnEnd", {"\x1b[4;1$yz"}, {E::Character('z')}},
        DecoderCase{
            "SequenceSplitAcrossReads", {"\x1b", "[", "1;2", "H"}, {E::Key(kKeyHome, kShift)}},
        DecoderCase{
            "UnknownSequencesTypeNothing", {"\x1b[99x\x1b[?1;2c\x1b[12;40Rz"}, {E::Character('z')}},
        DecoderCase{"BackTabIsTab", {"\x1b[Z"}, {E::Character('\t')}},
        // Keys that a terminal set up so sends in full (xterm's modifyOtherKeys, "CSI u"): Ctrl+C
        // is still the break, Ctrl+E, Ctrl+L and Enter still edit; Alt with a letter types nothing.
        DecoderCase{"ModifyOtherKeysForms",
                    {"\x1b[27;5;99~\x1b[27;5;101~\x1b[27;2;65~\x1b[27;3;97~\x1b[27;5;13~"},
                    {E::Character(3), E::Character(5), E::Character('A'), E::Character('\r')}},
        DecoderCase{"CsiUForms",
                    {"\x1b[99;5u\x1b[108;5u\x1b[97u\x1b[27u\x1b[127;1u\x1b[32;3u\x1b[57399u"},
                    {E::Character(3), E::Character(12), E::Character('a'), E::Key(kKeyEscape),
                     E::Character(8), E::SystemMenu()}},
        DecoderCase{"KeypadEnter", {"\x1bOM"}, {E::Character('\r')}}));

// An Escape byte may be the key itself, the Alt prefix or the start of a sequence. Alone, it
// waits, and only the timeout makes it a key; a "[A" that comes later is then plain text. A second
// Escape, a control byte or a kana settles it as the key, a letter makes it Alt and is dropped,
// and a space opens the system menu. A control byte inside a sequence cancels the sequence but
// still counts itself. Terminal reports are swallowed up to BEL or Escape and backslash, even if
// those two bytes arrive in separate reads.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, KeyDecoderTest,
    testing::Values(
        DecoderCase{"EscapeAloneAfterTheTimeout", {"\x1b", kPause}, {E::Key(kKeyEscape)}},
        DecoderCase{"EscapeThenTextAfterTheTimeout",
                    {"\x1b", kPause, "[A"},
                    {E::Key(kKeyEscape), E::Character('['), E::Character('A')}},
        DecoderCase{"NothingBeforeTheTimeout", {"\x1b"}, {}},
        DecoderCase{"DoubleEscape", {"\x1b\x1b", kPause}, {E::Key(kKeyEscape), E::Key(kKeyEscape)}},
        DecoderCase{"EscapeThenControl", {"\x1b\r"}, {E::Key(kKeyEscape), E::Character('\r')}},
        DecoderCase{"EscapeThenKana",
                    {"\x1b"
                     "あ"},
                    {E::Key(kKeyEscape), E::Character(0x82A0)}},
        DecoderCase{"AltSpaceOpensTheSystemMenu", {"\x1b "}, {E::SystemMenu()}},
        DecoderCase{"AltLetterTypesNothing", {"\x1bxy"}, {E::Character('y')}},
        DecoderCase{"CutOffSequenceIsDropped", {"\x1b[1;", kPause, "a"}, {E::Character('a')}},
        DecoderCase{"ControlInsideSequence", {"\x1b[1\x03"}, {E::Character(3)}},
        DecoderCase{"TerminalReportsTypeNothing",
                    {"\x1b]11;rgb:0000/0000/0000\x07"
                     "a\x1bP1$r0m\x1b\\"
                     "b\x1b_x\x1b\\"},
                    {E::Character('a'), E::Character('b')}},
        DecoderCase{"TerminalReportSplitAcrossReads",
                    {"\x1b]11;rgb:", "0000/0000\x1b", "\\c"},
                    {E::Character('c')}},
        DecoderCase{
            "CutOffReportIsDropped", {"\x1b]11;rgb:00", kPause, "d"}, {E::Character('d')}}));

// Report cells count from 1 and events from 0, so 3;7 becomes {2, 6}. The button number is a sum:
// 68 is wheel 64 plus Shift 4, 16 is Control on the left button, 6 is Shift 4 plus right 2, and 32
// marks motion. The X10 form adds 32 to each byte: "+" is 43, column 11, hence 10. In a paste, LF,
// CR LF and CR each give one carriage return, other control bytes, tab included, are dropped, and
// the Escape timeout yields no key. After the end marker Ctrl+C works again.
INSTANTIATE_TEST_SUITE_P(
    MouseAndPaste, KeyDecoderTest,
    testing::Values(
        DecoderCase{"WheelUpAndDown",
                    {"\x1b[<64;10;5M\x1b[<65;1;1M"},
                    {E::Wheel(ScrollBar::Vertical, ScrollRequest::LineUp),
                     E::Wheel(ScrollBar::Vertical, ScrollRequest::LineDown)}},
        DecoderCase{"ShiftWheelAndTiltScrollSideways",
                    {"\x1b[<68;1;1M\x1b[<67;1;1M"},
                    {E::Wheel(ScrollBar::Horizontal, ScrollRequest::LineUp),
                     E::Wheel(ScrollBar::Horizontal, ScrollRequest::LineDown)}},
        DecoderCase{"LeftAndRightPressesAndReleasesAtTheirCells",
                    {"\x1b[<0;3;7M\x1b[<0;3;7m\x1b[<2;80;24M\x1b[<2;80;24m"},
                    {E::Button(MouseButton::Left, true, {2, 6}),
                     E::Button(MouseButton::Left, false, {2, 6}),
                     E::Button(MouseButton::Right, true, {79, 23}),
                     E::Button(MouseButton::Right, false, {79, 23})}},
        DecoderCase{"PressWithModifiersAndSplitAcrossReads",
                    {"\x1b[<16;1", "2;1M", "\x1b[<6;1;1m"},
                    {E::Button(MouseButton::Left, true, {11, 0}),
                     E::Button(MouseButton::Right, false, {0, 0})}},
        DecoderCase{"MotionMiddleExtraButtonsWheelReleasesAndBadCellsAreIgnored",
                    {"\x1b[<32;3;3M\x1b[<34;3;3M\x1b[<35;3;3M\x1b[<1;3;3M\x1b[<1;3;3m",
                     "\x1b[<128;3;3M\x1b[<64;1;1m\x1b[<0;0;3M\x1b[<0;3M\x1b[<0;3;3X"},
                    {}},
        // Terminals without the SGR form (the Linux console with gpm, older ones) report in the
        // X10 form, three raw bytes after "CSI M"; a release names no button: the one pressed.
        DecoderCase{"X10MouseReportsTypeNothing",
                    {"\x1b[M +%\x1b[M#+%\x1b[M\"!!", "\x1b[M", "#!", "!\x1b[M`!!z"},
                    {E::Button(MouseButton::Left, true, {10, 4}),
                     E::Button(MouseButton::Left, false, {10, 4}),
                     E::Button(MouseButton::Right, true, {0, 0}),
                     E::Button(MouseButton::Right, false, {0, 0}),
                     E::Wheel(ScrollBar::Vertical, ScrollRequest::LineUp), E::Character('z')}},
        DecoderCase{"PasteTypesItsText",
                    {"\x1b[200~あ\x1b[A\x1b[201~"},
                    {E::Character(0x82A0), E::Character('['), E::Character('A')}},
        // Pasted text is text: no break, no editing key, no other control byte.
        DecoderCase{"PasteTypesNoControlBytes",
                    {"\x1b[200~a\x03"
                     "b\x18"
                     "c\td\x7f\x08\x05\x1b"
                     "e\x1b[201~\x03"},
                    {E::Character('a'), E::Character('b'), E::Character('c'), E::Character('d'),
                     E::Character('e'), E::Character(3)}},
        DecoderCase{"PasteLineEnds",
                    {"\x1b[200~a\nb\r\nc\r\x1b[201~"},
                    {E::Character('a'), E::Character('\r'), E::Character('b'), E::Character('\r'),
                     E::Character('c'), E::Character('\r')}},
        DecoderCase{"PasteSplitAcrossReads",
                    {"\x1b[20", "0~\xe3\x81", "\x82\x1b[2", "01~\x1b[A"},
                    {E::Character(0x82A0), E::Key(kKeyUp)}},
        DecoderCase{"PasteWaitsForItsEnd", {"\x1b[200~\x1b", kPause, "x"}, {E::Character('x')}},
        DecoderCase{"PasteOfAPartialEndMarker",
                    {"\x1b[200~\x1b[20x\x1b[201~"},
                    {E::Character('['), E::Character('2'), E::Character('0'), E::Character('x')}}));

// A caller can sleep until Deadline and then call Expire; with nothing pending there is no
// deadline, and the wait needs no limit.
TEST(KeyDecoder, HasADeadlineOnlyWhileASequenceWaits) {
  KeyDecoder decoder("UTF-8");
  std::vector<InputEvent> events;
  const KeyDecoder::Clock::time_point start{};
  EXPECT_FALSE(decoder.Deadline());
  decoder.Feed("\x1b", start, events);
  EXPECT_EQ(decoder.Deadline(), start + KeyDecoder::kEscapeTimeout);
  // One millisecond early changes nothing: the Escape byte stays pending, so the "[A" fed next
  // still completes an arrow key and clears the deadline.
  decoder.Expire(start + KeyDecoder::kEscapeTimeout - std::chrono::milliseconds(1), events);
  EXPECT_TRUE(events.empty());
  decoder.Feed("[A", start + std::chrono::milliseconds(2), events);
  EXPECT_FALSE(decoder.Deadline());
  EXPECT_EQ(events, std::vector<InputEvent>{E::Key(kKeyUp)});
}

}  // namespace
}  // namespace tavorix::platform::terminal
