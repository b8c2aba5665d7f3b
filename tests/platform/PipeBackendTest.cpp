// Pipe runs: standard input typed one character per wait, message boxes on standard error, the
// screen kept as text; and the choice of the backend at start-up.
#include "platform/headless/PipeBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/choice/BackendChoice.h"
#include "platform/headless/StdinEvents.h"
#include "tests/support/ProcessTest.h"

namespace tavorix::platform {
namespace {

// A pipe whose write end the test feeds.
class InputPipe {
 public:
  InputPipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~InputPipe() {
    ::close(ends_[0]);
    CloseWriting();
  }
  int ReadEnd() const { return ends_[0]; }
  void Write(const std::string& bytes) {
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriting() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

class StdinEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // The bytes of the character events up to the close, one string per wait.
  std::vector<std::string> TypedPerWait(StdinEvents& events) {
    std::vector<std::string> waits;
    for (int guard = 0; guard < 100; ++guard) {
      std::optional<NativeEvent> event = events.Wait(Deadline::After(1000));
      if (!event || event->kind == NativeEvent::Kind::Close) break;
      std::string typed(1, static_cast<char>(event->code));
      while (std::optional<NativeEvent> more = events.Poll())
        typed += static_cast<char>(more->code);
      waits.push_back(typed);
    }
    return waits;
  }

  InputPipe input;
  int beeps = 0;
};

TEST_F(StdinEventsTest, TypesOneCharacterPerWaitInCodePage932) {
  StdinEvents events(input.ReadEnd(), [this] { ++beeps; });
  input.Write("たa\nb\r\nc\rd\x03");
  input.CloseWriting();
  const std::vector<std::string> expected = {"\x82\xBD", "a",  "\r", "b",   "\r",
                                             "c",        "\r", "d",  "\x03"};
  EXPECT_EQ(TypedPerWait(events), expected);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(events.Exhausted());
}

TEST_F(StdinEventsTest, NothingIsTypedWithoutAWait) {
  StdinEvents events(input.ReadEnd(), nullptr);
  input.Write("ab");
  EXPECT_FALSE(events.Poll());
  ASSERT_TRUE(events.Wait(Deadline::After(1000)));
  EXPECT_FALSE(events.Poll());  // the next character waits for the next wait
}

TEST_F(StdinEventsTest, CharactersWithoutACodePage932FormBeepAndTypeNothing) {
  StdinEvents events(input.ReadEnd(), [this] { ++beeps; });
  input.Write("\u20AC\xFFx\xE3\x81");  // the euro sign, a stray byte, x, half a character
  input.CloseWriting();
  EXPECT_EQ(TypedPerWait(events), std::vector<std::string>{"x"});
  EXPECT_EQ(beeps, 3);
}

TEST_F(StdinEventsTest, ACharacterSplitAcrossReadsIsTypedWhole) {
  StdinEvents events(input.ReadEnd(), nullptr);
  input.Write("\xE3\x81");
  EXPECT_FALSE(events.Wait(Deadline::After(20)));  // half a character is not typed yet
  input.Write("\x9F");
  std::optional<NativeEvent> lead = events.Wait(Deadline::After(1000));
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->code, 0x82u);
  std::optional<NativeEvent> trail = events.Poll();
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail->code, 0xBDu);  // た is 0x82 0xBD
}

TEST_F(StdinEventsTest, TheEndOfInputClosesTheWindowOnceEvenInATimedWait) {
  StdinEvents events(input.ReadEnd(), nullptr);
  input.CloseWriting();
  std::optional<NativeEvent> close = events.Wait(Deadline::After(10));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind, NativeEvent::Kind::Close);
  EXPECT_FALSE(events.Wait(Deadline::After(10)));
  EXPECT_TRUE(events.Exhausted());
}

TEST_F(StdinEventsTest, ATimedWaitOnAnOpenPipeTimesOutNoEarlierThanItsDeadline) {
  StdinEvents events(input.ReadEnd(), nullptr);
  const auto start = Deadline::Clock::now();
  EXPECT_FALSE(events.Wait(Deadline::After(15, start)));
  EXPECT_GE(Deadline::Clock::now() - start, std::chrono::milliseconds(15));
  EXPECT_FALSE(events.Exhausted());
}

std::vector<MessageKind> procedureSaw;

std::intptr_t Procedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                        std::intptr_t lParam) {
  procedureSaw.push_back(kind);
  return ThePlatform().Messages().DefaultProcedure(window, kind, wParam, lParam);
}

class PipeBackendTest : public ProcessTest {};

// What is drawn is not seen (the program keeps the screen as text); message boxes go to standard
// error; an input ended from outside closes the window at the next look at the events.
TEST_F(PipeBackendTest, DrawsUnseenWritesBoxesToErrorsAndClosesWhenTheInputIsEnded) {
  InputPipe input;
  std::FILE* errors = std::tmpfile();
  auto owned = std::make_unique<PipeBackend>(input.ReadEnd(), errors);
  PipeBackend* backend = owned.get();
  InstallPlatform(std::make_unique<Platform>(std::move(owned)));
  Platform& platform = ThePlatform();
  EXPECT_FALSE(platform.Drawing().Seen());
  platform.Windows().RegisterClass({"PIPE", 0, Procedure, Rgb{}});
  const WindowHandle window = platform.Windows().Create("PIPE", {});
  ASSERT_NE(window, 0u);

  platform.Dialogs().MessageBox({0, "Tavorix4.EXE", "\r\n\x83\x81\x83\x82", MessageIcon::Stop});
  std::rewind(errors);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, errors), nullptr);
  EXPECT_EQ(std::string(line), "Tavorix4.EXE: ??\n");  // the C locale has no form for メモ
  std::fclose(errors);

  input.Write("typed but never taken");
  procedureSaw.clear();
  backend->EndInput();
  Message message;
  while (platform.Messages().Peek(message, true) && message.kind != MessageKind::Quit) {
    platform.Messages().Dispatch(message);
  }
  EXPECT_NE(std::find(procedureSaw.begin(), procedureSaw.end(), MessageKind::Close),
            procedureSaw.end());
  EXPECT_FALSE(platform.Windows().IsWindow(window));
}

TEST(BackendChoiceTest, PipesRunHeadlessAndAForcedBackendWinsWhenItIsBuilt) {
  struct Case {
    BackendCircumstances circumstances;
    BackendKind expected;
  };
  const Case cases[] = {
      {{"", true, true, true, true}, BackendKind::Headless},  // standard input is a pipe or a file
      {{"", false, true, true, true}, BackendKind::Window},   // a terminal, /dev/null or closed
      {{"", false, false, true, true}, BackendKind::Terminal},  // no display
      {{"", false, true, false, true}, BackendKind::Terminal},  // no window backend built
      {{"", false, true, false, false}, BackendKind::Headless},
      {{"terminal", true, false, false, true}, BackendKind::Terminal},
      {{"window", false, false, true, true}, BackendKind::Window},
      {{"headless", false, true, true, true}, BackendKind::Headless},
      {{"window", false, true, false, true}, BackendKind::Terminal},  // forced but not built
      {{"bogus", true, true, true, true}, BackendKind::Headless},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseBackend(c.circumstances), c.expected)
        << c.circumstances.forced << c.circumstances.inputIsStream
        << c.circumstances.displayAvailable << c.circumstances.windowBuilt
        << c.circumstances.terminalBuilt;
  }
}

}  // namespace
}  // namespace tavorix::platform
