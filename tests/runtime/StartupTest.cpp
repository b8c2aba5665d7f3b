// Start-up and the main form: its class, title, size and menu, the show state, the program-start
// preparations and their alerts, and the ends that termination gives the process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "base/MainWindow.h"
#include "base/OptionTable.h"
#include "base/SystemAlert.h"
#include "base/WindowRecord.h"
#include "input/KeyBuffer.h"
#include "platform/headless/NativeEvent.h"
#include "runtime/MainForm.h"
#include "runtime/StatementHook.h"
#include "runtime/Termination.h"
#include "screen/ScreenModel.h"
#include "screen/ScreenRendering.h"
#include "screen/TextScreen.h"
#include "tests/support/ProgramRun.h"

namespace tavorix {
namespace {

using platform::ScrollBar;
using platform::ShowState;

// What a program saw of its window while it ran.
struct Observed {
  // Kept for after the run, when MainWindow() is 0 again; alert owners are compared with it.
  platform::WindowHandle window = 0;
  bool shown = false;
  bool hasTextBuffer = false;
  platform::Rect windowRect;
  std::string title;
  platform::ScrollBarState bars[2];
  platform::MinMaxInfo limits;
  // Tells a program that never started from one that saw a hidden window, as shown is false in
  // both cases.
  bool ran = false;
} observed;

// Has to run inside the program, while the main form is open: the text screen is used without a
// null check, and shut-down closes the window.
void Observe() {
  platform::Platform& platform = platform::ThePlatform();
  // The cast holds because these tests run on the headless backend.
  auto& display = static_cast<platform::HeadlessBackend&>(platform.GetBackend());
  observed.ran = true;
  observed.window = MainWindow();
  observed.shown = display.WindowShown(MainWindow());
  observed.hasTextBuffer = FindTextScreen(MainWindow())->buffer != nullptr;
  observed.windowRect = platform.Windows().GetWindowRect(MainWindow());
  observed.title = platform.Frame().GetTitle(MainWindow());
  observed.bars[0] = display.ScrollBarOf(MainWindow(), ScrollBar::Horizontal);
  observed.bars[1] = display.ScrollBarOf(MainWindow(), ScrollBar::Vertical);
  // Send returns after the window procedure has handled the message, so the limits are already
  // filled in through the pointer.
  platform.Messages().Send(MainWindow(), platform::MessageKind::GetMinMaxInfo, 0,
                           reinterpret_cast<std::intptr_t>(&observed.limits));
}

// Code 3 differs from the 0 that Run gives for a failed start or a program that simply returns, so
// it proves that the code passed through.
void EndWithCode3() {
  Observe();
  EndProgram(3);
}

void SendCompacting() {
  platform::ThePlatform().Messages().Send(MainWindow(), platform::MessageKind::Compacting);
}

class StartupTest : public testing::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // observed is a global and would otherwise carry the previous test's values over.
    observed = {};
  }
  void ExpectAlert(std::size_t index, int kind) {
    // Stops the helper before it indexes past the end when fewer boxes were shown.
    ASSERT_GT(Display().MessageBoxes().size(), index);
    const platform::MessageBoxRequest& box = Display().MessageBoxes()[index];
    EXPECT_EQ(box.text, SystemAlertText(AlertTable::A, kind));
    EXPECT_EQ(box.title, BoxTitle());
    EXPECT_EQ(box.icon, platform::MessageIcon::Stop);
  }
};

TEST_F(StartupTest, TheMainFormShowsTheWholeGridAtTheTopLeftCorner) {
  EXPECT_EQ(Run(EndWithCode3), 3u);
  EXPECT_TRUE(observed.shown);
  EXPECT_TRUE(observed.hasTextBuffer);
  EXPECT_EQ(observed.windowRect, (platform::Rect{0, 0, 80, 24}));
  EXPECT_EQ(observed.title, TheStartupState().moduleName);
  // The title is the name of the running executable, which here is the test program itself.
  EXPECT_EQ(TheStartupState().moduleName, "runtime_tests");
  // The largest size the user can drag the form to equals its starting size, the whole grid of 80
  // columns and 24 rows.
  EXPECT_EQ(observed.limits.maxTrackSize, (platform::Size{80, 24}));
  EXPECT_FALSE(observed.bars[0].Shown());
  EXPECT_FALSE(observed.bars[1].Shown());
  EXPECT_EQ(MainWindow(), 0u);  // closed by the shut-down
  EXPECT_TRUE(Display().MessageBoxes().empty());
}

TEST_F(StartupTest, TheMainFormsRecordHoldsItsTextScreenKeyBufferAndFormList) {
  Run([] {
    // Set before the assertions, since a failed ASSERT leaves the lambda early; the check after
    // Run then tells only whether the program started.
    observed.ran = true;
    const WindowRecord* record = FindWindowRecord(MainWindow());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->screen, nullptr);
    // The lookup must give the very object the record owns, not an equal one.
    EXPECT_EQ(FindTextScreen(MainWindow()), record->screen.get());
    EXPECT_NE(record->keys, nullptr);
    EXPECT_EQ(FindKeyBuffer(MainWindow()), record->keys.get());
    ASSERT_EQ(record->forms.size(), 1u);
    EXPECT_EQ(record->forms[0].name, kMainFormName);
    EXPECT_EQ(record->copyFormat, CopyFormat::Text);
  });
  EXPECT_TRUE(observed.ran);
}

TEST_F(StartupTest, TheSystemMenuGetsTheCopyEntries) {
  // Queued before the run, so the choice arrives only when the program below asks for messages.
  Script().Add(platform::NativeEvent::SysCommand(kCopyText));
  Run([] {
    const platform::Menu& menu = platform::ThePlatform().Frame().SystemMenu(MainWindow());
    ASSERT_GE(menu.items.size(), 2u);
    // The copy entries come last: a separator, then an item whose submenu holds the two commands.
    EXPECT_TRUE(menu.items[menu.items.size() - 2].separator);
    EXPECT_EQ(menu.items.back().submenu.size(), 2u);
    ScreenWrite(MainWindow(), "copied");
    // Served as the program's waits serve messages, until the user has chosen the command.
    platform::Platform& platform = platform::ThePlatform();
    auto& display = static_cast<platform::HeadlessBackend&>(platform.GetBackend());
    platform::Message message;
    // The script is tested first, so Get is not called to wait for input once the script is used
    // up.
    while (display.Script()->Remaining() > 0 && platform.Messages().Get(message)) {
      platform.Messages().Dispatch(message);
    }
    // Serves whatever the last scripted event may have left in the queue.
    PumpMessages();
  });
  // The row comes without its trailing blanks and ends in a line break, and the 23 blank rows
  // under it add nothing.
  EXPECT_EQ(Display().ClipboardText(), "copied\r\n");
}

TEST_F(StartupTest, AMaximisedStartShowsNoScrollBarsAndOption26StartsHidden) {
  Run(Observe, ShowState::Maximized);
  EXPECT_TRUE(observed.shown);
  EXPECT_FALSE(observed.bars[0].Shown());
  EXPECT_FALSE(observed.bars[1].Shown());

  Restart();
  // Set after Restart and before Run, because start-up reads the word when it decides whether to
  // show the form.
  TheOptionTable().words[OptionTable::kStartHidden] = 1;
  Run(Observe);
  EXPECT_TRUE(observed.ran);
  EXPECT_FALSE(observed.shown);
}

TEST_F(StartupTest, AMissingDrawingSurfaceIsToldAndTheProgramRunsOn) {
  Display().SetSurfacesFail(true);
  EXPECT_EQ(Run(EndWithCode3), 3u);
  EXPECT_TRUE(observed.ran);
  ExpectAlert(0, 5);
  // The form already exists when this alert is shown, so it owns the box.
  EXPECT_EQ(Display().MessageBoxes()[0].owner, observed.window);
}

TEST_F(StartupTest, AClassThatCannotBeRegisteredStopsTheStart) {
  // Takes the class name in advance, so that start-up's own registration fails as a duplicate.
  platform::ThePlatform().Windows().RegisterClass({kMainClassName, 0, MainWindowProc, {}});
  EXPECT_EQ(Run(EndWithCode3), 0u);
  EXPECT_FALSE(observed.ran);
  ExpectAlert(0, 3);
  // The start stopped before a window was made, so the box has no owner.
  EXPECT_EQ(Display().MessageBoxes()[0].owner, 0u);
}

TEST_F(StartupTest, CompactingMemoryIsToldWithAlertTwo) {
  EXPECT_EQ(Run(SendCompacting), 0u);
  ExpectAlert(0, 2);
}

// Empty until TakeAKey has read a key, so a run that never got one cannot pass for a typed key.
std::optional<std::uint8_t> firstKey;

void TakeAKey() {
  firstKey = WaitKey(MainWindow());
}

TEST_F(StartupTest, ARightClickOnTheGridOpensTheSystemMenuThereAndF10FromTheKeyboard) {
  using platform::MessageKind;
  using platform::NativeEvent;
  firstKey.reset();
  // Only two of these events may open the menu: the right release at column 5 and F10. Column 85
  // lies outside the 80 columns, and the final "k" lets WaitKey return.
  Script()
      .Add(NativeEvent::Mouse(MessageKind::RButtonDown, {5, 3}))
      .Add(NativeEvent::Mouse(MessageKind::RButtonUp, {5, 3}))
      .Add(NativeEvent::Mouse(MessageKind::RButtonUp, {85, 3}))  // beside the grid
      .Add(NativeEvent::Mouse(MessageKind::LButtonUp, {6, 3}))
      .Add(NativeEvent::KeyDown(platform::kKeyF10, true))
      .Add(NativeEvent::KeyUp(platform::kKeyF10, true))
      .Type("k");
  Run(TakeAKey);
  // at() throws when no menu was opened, which fails the test instead of reading past the end.
  const platform::WindowHandle window = Display().SystemMenuOpenings().at(0).window;
  EXPECT_NE(window, 0u);
  // The mouse opening carries the point of the click; the one from the keyboard has none.
  EXPECT_EQ(Display().SystemMenuOpenings(),
            (std::vector<platform::SystemMenuOpening>{{window, platform::Point{5, 3}},
                                                      {window, std::nullopt}}));
  EXPECT_EQ(firstKey, 'k');  // neither the clicks nor F10 typed anything
}

TEST_F(StartupTest, ErrorsAfterTheShutDownAreIgnored) {
  Run(Observe);
  // The flag stays set after shut-down, and with it RaiseError neither throws nor records its
  // code, so the code below is still 0.
  EXPECT_TRUE(TheErrorState().inError);
  EXPECT_NO_THROW(RaiseError(5));
  EXPECT_EQ(TheErrorState().code, 0);
  ShutDown();  // a second call does nothing
}

TEST(MainWindowProcTest, IsExportedUnderItsPublishedName) {
  // RTLD_DEFAULT searches the symbols the running program exports, so a procedure that is linked
  // in but not exported gives null and fails the comparison.
  void* exported = dlsym(RTLD_DEFAULT, "$QvMainWndProc");
  EXPECT_EQ(exported, reinterpret_cast<void*>(&MainWindowProc));
}

}  // namespace
}  // namespace tavorix
