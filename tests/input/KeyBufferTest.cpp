/*
 * Follows keys from their events to the bytes that a program reads. Delivered events pass through
 * the form's window procedure into the window's key buffer, where TakeKey, PollKey or WaitKey
 * picks them up; a few tests put bytes in directly to reach the limits of the ring. PollKey
 * returns a text, empty when there is no key, while WaitKey runs until a key comes or the window
 * or the program ends. The tests also cover the shift flag kept beside the bytes, the break
 * character, the growing waits of repeated empty polls and the placing of the conversion window.
 */
#include "input/KeyBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Break.h"
#include "tests/input/InputTestWindow.h"
#include "tests/text/TextTestSupport.h"

namespace tavorix {
namespace {

using platform::NativeEvent;

class KeyBufferTest : public InputTestWindow {
 protected:
  // Every byte queued, taken without waiting.
  std::string Queued() {
    std::string bytes;
    while (KeyBufferHasKeys(window_)) bytes.push_back(static_cast<char>(TakeKey(window_)));
    return bytes;
  }

  // Puts the bytes straight into the buffer, without events or messages.
  void Fill(int count, std::uint8_t byte = 'a') {
    for (int i = 0; i < count; ++i) PutKeyByte(window_, byte);
  }
};

struct KeyCase {
  const char* name;
  std::vector<NativeEvent> events;
  // A zero byte is a key like the others, so a case that expects one must give the length; built
  // from the literal alone, the string would end before it.
  std::string queued;
};

class EditingKeyTest : public KeyBufferTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditingKeyTest, QueuesItsCode) {
  for (const NativeEvent& event : GetParam().events) Deliver({event});
  EXPECT_EQ(Queued(), GetParam().queued);
}

NativeEvent Down(std::uint16_t key) {
  return NativeEvent::KeyDown(key);
}
NativeEvent Up(std::uint16_t key) {
  return NativeEvent::KeyUp(key);
}

// Editing keys queue their code on key down, whereas 'A' and Return queue nothing until their
// character event arrives. Shift turns Home from 0x0B into 0x0C, the same byte that Clear gives,
// but only while it is held.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeyTest,
    ::testing::Values(
        KeyCase{"Home", {Down(platform::kKeyHome)}, "\x0B"},
        KeyCase{"ShiftHome", {Down(platform::kKeyShift), Down(platform::kKeyHome)}, "\x0C"},
        KeyCase{"HomeAfterShiftReleased",
                {Down(platform::kKeyShift), Up(platform::kKeyShift), Down(platform::kKeyHome)},
                "\x0B"},
        KeyCase{"Clear", {Down(platform::kKeyClear)}, "\x0C"},
        KeyCase{"Execute", {Down(platform::kKeyExecute)}, "\x0D"},
        KeyCase{"Insert", {Down(platform::kKeyInsert)}, "\x12"},
        KeyCase{"Delete", {Down(platform::kKeyDelete)}, "\x04"},
        KeyCase{"Arrows",
                {Down(platform::kKeyRight), Down(platform::kKeyLeft), Down(platform::kKeyUp),
                 Down(platform::kKeyDown)},
                "\x1C\x1D\x1E\x1F"},
        KeyCase{"AutoRepeat", {Down(platform::kKeyRight), Down(platform::kKeyRight)}, "\x1C\x1C"},
        KeyCase{"FunctionKeys",
                {Down(platform::kKeyF1), Down(platform::kKeyF12),
                 NativeEvent::KeyDown(platform::kKeyF10, true)},
                ""},
        KeyCase{"CharacterKeysWaitForTheirCharacter", {Down('A'), Down(platform::kKeyReturn)}, ""},
        KeyCase{"Characters",
                {NativeEvent::Char('a'), NativeEvent::Char(0x0D), NativeEvent::Char(0x00),
                 NativeEvent::Char(0x1B), NativeEvent::Char(0xFF)},
                std::string("a\x0D\x00\x1B\xFF", 5)}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(KeyBufferTest, ShiftReleasedElsewhereKeepsTheFlag) {
  Deliver({Down(platform::kKeyShift)});
  // The release goes to another window handle, so the flag of window_ stays set and the next Home
  // still counts as shifted.
  HandleKeyUp(window_ + 1, platform::kKeyShift);
  Deliver({Down(platform::kKeyHome)});
  EXPECT_EQ(Queued(), "\x0C");
}

// The ring holds 255 bytes wherever its positions stand; the 256th beeps and is lost.
class FullBufferTest : public KeyBufferTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullBufferTest, Holds255Bytes) {
  ClearKeyBuffer(window_);
  // Putting in and taking out this many bytes leaves the buffer empty but moves its positions
  // along the ring, so the 255 bytes that follow start from there.
  Fill(GetParam(), 'x');
  for (int i = 0; i < GetParam(); ++i) TakeKey(window_);
  Fill(255);
  EXPECT_EQ(backend_->Beeps(), 0);
  PutKeyByte(window_, 'z');
  EXPECT_EQ(backend_->Beeps(), 1);
  EXPECT_EQ(TakeKey(window_), 'a');
  PutKeyByte(window_, 'b');
  EXPECT_EQ(backend_->Beeps(), 1);
  const std::string rest = Queued();
  // The refused 'z' is missing and nothing was overwritten: after one 'a' was taken, 254 remain
  // and 'b' fits in the freed place.
  EXPECT_EQ(rest, std::string(254, 'a') + "b");
}

INSTANTIATE_TEST_SUITE_P(StartPositions, FullBufferTest, ::testing::Values(0, 1, 128, 255));

// The queued 'a' goes, yet Home still gives the shifted code.
TEST_F(KeyBufferTest, ClearKeepsTheShiftFlag) {
  Deliver({Down(platform::kKeyShift), NativeEvent::Char('a')});
  ClearKeyBuffer(window_);
  EXPECT_FALSE(KeyBufferHasKeys(window_));
  Deliver({Down(platform::kKeyHome)});
  EXPECT_EQ(Queued(), "\x0C");
}

TEST_F(KeyBufferTest, PollReturnsOneByteTexts) {
  const std::string a = Cp932Bytes("あ");
  Deliver({NativeEvent::Char(0x82), NativeEvent::Char(0xA0), Down(platform::kKeyRight),
           Down(platform::kKeyDelete), NativeEvent::Char(0x04), NativeEvent::Char(0x00),
           NativeEvent::Char('q')});
  std::vector<std::string> polled;
  for (int i = 0; i < 7; ++i) polled.emplace_back(PollKey(0).View());
  // A double-byte character takes two polls, one for each byte. Both the Delete key and a typed
  // 0x04 come back as 0x7F, and a zero byte gives the same empty text as an empty buffer.
  EXPECT_EQ(polled, (std::vector<std::string>{"\x82", "\xA0", "\x1C", "\x7F", "\x7F", "", "q"}));
  EXPECT_EQ(PollKey(0).View(), "");
}

TEST_F(KeyBufferTest, EmptyPollLeavesTheMessageForThePump) {
  backend_->Inject(NativeEvent::Char('k'));
  // The character is still a message here, and the poll does not dispatch it; it reaches the key
  // buffer only through Pump.
  EXPECT_EQ(PollKey(0).View(), "");
  Pump();
  EXPECT_EQ(PollKey(0).View(), "k");
}

// An event source that only records how long each wait may last.
class RecordingEvents : public platform::EventSource {
 public:
  // Keeps a reference to the caller's list, which must therefore live as long as waits can happen.
  explicit RecordingEvents(std::vector<int>& waits) : waits_(waits) {}
  std::optional<NativeEvent> Wait(const platform::Deadline& deadline) override {
    waits_.push_back(deadline.TimeoutMs());
    // Returns without sleeping, so the test sees the requested times but does not spend them.
    return std::nullopt;
  }
  std::optional<NativeEvent> Poll() override { return std::nullopt; }
  bool Exhausted() const override { return false; }

 private:
  std::vector<int>& waits_;
};

// An empty poll returns at once; polls that follow it with nothing in between but the polling
// loop's own statements wait for a message, longer each time up to 100 ms. A message, a key or
// more statements in between start again at once.
TEST_F(KeyBufferTest, EmptyPollsInARowWaitLongerEachTime) {
  std::vector<int> waits;
  auto recording =
      std::make_unique<platform::HeadlessBackend>(std::make_unique<RecordingEvents>(waits));
  backend_ = recording.get();
  // Replaces the platform made by SetUp, so backend_ and window_ must be set anew. script_ still
  // points to the earlier backend's script and feeds nothing here.
  platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(recording)));
  window_ = OpenMainForm();
  Pump();
  const auto poll = [] {
    EXPECT_EQ(PollKey(0).View(), "");
    TheSupervisor().statementsRun += 2;  // the loop around the poll
  };
  const auto expectWaits = [&](const std::vector<int>& expected) {
    ASSERT_EQ(waits.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // The deadline is read back a moment after it was made.
      EXPECT_LE(waits[i], expected[i]) << i;
      EXPECT_GE(waits[i], expected[i] - 1) << i;
    }
    waits.clear();
  };
  // Forgets waits recorded before the first poll.
  waits.clear();
  for (int i = 0; i < 10; ++i) poll();
  // Ten polls make nine waits, because the first returns at once. The time doubles from 1 to 64,
  // and the next step, 128, is cut to 100.
  expectWaits({1, 2, 4, 8, 16, 32, 64, 100, 100});

  platform::ThePlatform().Messages().Post({window_, platform::MessageKind::MouseMove, 0, 0});
  Pump();
  // Of these two polls the first returns at once again and the second waits 1 ms, not the 100 ms
  // reached before.
  poll(), poll();
  expectWaits({1});

  // Comes on top of the 2 that the last poll added, which is more than a bare polling loop would
  // run.
  TheSupervisor().statementsRun += 5;  // the program did something else
  poll(), poll();
  expectWaits({1});

  Deliver({NativeEvent::Char('k')});
  EXPECT_EQ(PollKey(0).View(), "k");
  poll(), poll();
  expectWaits({1});
}

// Covers both ways to have no main window: none is set, or the one set has been destroyed.
TEST_F(KeyBufferTest, PollWithoutMainWindowRaises1000) {
  SetMainWindow(0);
  EXPECT_EQ(RaisedCode([] { PollKey(0); }), 1000);
  SetMainWindow(window_);
  platform::ThePlatform().Windows().Destroy(window_);
  EXPECT_EQ(RaisedCode([] { PollKey(0); }), 1000);
}

TEST_F(KeyBufferTest, TakeOnAVanishedWindowEndsTheProgram) {
  platform::ThePlatform().Windows().Destroy(window_);
  EXPECT_THROW(TakeKey(window_), ProgramEnd);
}

TEST_F(KeyBufferTest, BreakCharacterRaisesTheBreakAndEndsThePoll) {
  Deliver({NativeEvent::Char('a'), NativeEvent::Char(0x03)});
  // The character only marks the break as pending. The 'a' typed before it can still be polled,
  // and the next poll, finding no key, ends the program.
  EXPECT_TRUE(TheSupervisor().breakEvent.pending);
  EXPECT_EQ(PollKey(0).View(), "a");
  EXPECT_THROW(PollKey(0), ProgramEnd);
}

TEST_F(KeyBufferTest, BreakCharacterWithoutBreakIsConsumedQuietly) {
  TheSupervisor().breakEvent = {};
  Deliver({NativeEvent::Char(0x03), NativeEvent::Char('b')});
  EXPECT_FALSE(TheSupervisor().breakEvent.pending);
  // 0x03 was queued ahead of 'b', so this poll uses it up and returns an empty text. WaitKey,
  // below, hands the same byte to its caller.
  EXPECT_EQ(PollKey(0).View(), "");
  EXPECT_EQ(PollKey(0).View(), "b");
  Deliver({NativeEvent::Char(0x03)});
  EXPECT_EQ(WaitKey(window_), std::optional<std::uint8_t>(0x03));
}

TEST_F(KeyBufferTest, WaitTakesKeysAsTheyAreTyped) {
  Script().Press(platform::kKeyHome).Type("x");
  Script().Add(NativeEvent::Char(0x00));
  EXPECT_EQ(WaitKey(window_), std::optional<std::uint8_t>(0x0B));
  EXPECT_EQ(WaitKey(window_), std::optional<std::uint8_t>('x'));
  // A typed zero byte is a key with a value, distinct from the missing value that WaitKey returns
  // when the wait is cut short.
  EXPECT_EQ(WaitKey(window_), std::optional<std::uint8_t>(0x00));
  EXPECT_TRUE(Script().Done());
}

// Closing destroys the window in the middle of the wait, which then returns no key.
TEST_F(KeyBufferTest, WaitEndsWhenTheWindowCloses) {
  Script().Add(NativeEvent::Close());
  EXPECT_EQ(WaitKey(window_), std::nullopt);
  EXPECT_FALSE(platform::ThePlatform().Windows().IsWindow(window_));
}

TEST_F(KeyBufferTest, WaitEndsAtTheQuitMessage) {
  platform::ThePlatform().Messages().PostQuit(0);
  Script().Type("a");
  EXPECT_EQ(WaitKey(window_), std::nullopt);
  // The first wait used up the quit message, so this one goes on to the typed key.
  EXPECT_EQ(WaitKey(window_), std::optional<std::uint8_t>('a'));
}

// Here the break is thrown out of the wait itself; no further call is needed.
TEST_F(KeyBufferTest, WaitTakesTheBreakToTheReport) {
  Script().Type("\x03");
  EXPECT_THROW(WaitKey(window_), ProgramEnd);
}

// Without an input method the link does not open and a placement is ignored. Once it is open the
// position {3, 4} arrives, and after closing, the count stays at 1 because {5, 6} is ignored too.
TEST_F(KeyBufferTest, ConversionWindowFollowsOnlyAnOpenLink) {
  EXPECT_FALSE(OpenInputMethodLink());
  PlaceConversionWindow(window_, 3, 4);
  EXPECT_TRUE(backend_->ConversionWindowPlacements().empty());
  backend_->SetInputMethod(true);
  EXPECT_TRUE(OpenInputMethodLink());
  PlaceConversionWindow(window_, 3, 4);
  EXPECT_EQ(backend_->ConversionWindowPlacements(), (std::vector<platform::Point>{{3, 4}}));
  CloseInputMethodLink();
  PlaceConversionWindow(window_, 5, 6);
  EXPECT_EQ(backend_->ConversionWindowPlacements().size(), 1u);
}

}  // namespace
}  // namespace tavorix
