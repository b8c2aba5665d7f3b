// The window system over the headless display: queue order, painting, default processing, focus,
// windows, caret, clipboard and message boxes.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/headless/EventSource.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/ProcessTest.h"

namespace tavorix::platform {
namespace {

// What the test window procedure saw, and how it answers.
struct ProcedureLog {
  std::vector<Message> messages;
  // Makes Create answer -1, on which the creation is abandoned and Create on the platform returns
  // 0.
  bool refuseCreate = false;
  // Makes Paint return 0 without reaching the default procedure, so nothing begins the paint and
  // the update area is left as it was.
  bool paintWithoutBeginPaint = false;
  // The update rectangle as it stood when EraseBackground arrived; by the end of the paint it is
  // already empty.
  Rect eraseArea;
  // Goes into the answer to GetMinMaxInfo. The default is far above the 80 × 24 client area, so
  // sizes are only cut when a test lowers it.
  Size maxTrack{32767, 32767};
};
// One log serves all windows of the class "TEST". SetUp resets it whole, while Open clears only
// the messages, so a flag set by a test outlives an Open.
ProcedureLog log;

// Logs the message before answering it, so refused and unpainted messages are recorded too. What
// has no answer of its own goes on to the default procedure, whose follow-up messages then land in
// the log behind the one that caused them.
std::intptr_t TestProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                            std::intptr_t lParam) {
  log.messages.push_back({window, kind, wParam, lParam});
  // Fetched for each message, so a platform must still be installed while its windows are being
  // destroyed.
  Platform& platform = ThePlatform();
  switch (kind) {
    case MessageKind::Create: return log.refuseCreate ? -1 : 0;
    case MessageKind::EraseBackground:
      log.eraseArea = platform.Painting().GetUpdateRect(window);
      break;
    case MessageKind::Paint:
      if (log.paintWithoutBeginPaint) return 0;
      break;
    case MessageKind::GetMinMaxInfo:
      // For this message lParam carries the address of the sender's MinMaxInfo. Only the maximum
      // track size is changed, and returning here keeps the default procedure from touching it
      // afterwards.
      reinterpret_cast<MinMaxInfo*>(lParam)->maxTrackSize = log.maxTrack;
      return 0;
    default: break;
  }
  return platform.Messages().DefaultProcedure(window, kind, wParam, lParam);
}

// Drops windows and parameters, so that a test can compare a whole sequence of messages in one
// expectation.
std::vector<MessageKind> Kinds() {
  std::vector<MessageKind> kinds;
  for (const Message& m : log.messages) kinds.push_back(m.kind);
  return kinds;
}

// Installs a fresh platform over a headless display for each test. The platform owns the display,
// and the fixture keeps a plain pointer for looking at what was shown, which is good only while
// that platform stays installed.
class PlatformTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    // The log is a global and would otherwise carry messages and flags over from the test before.
    log = {};
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the moves below, after which the unique_ptr is empty.
    display = backend.get();
    InstallPlatform(std::make_unique<Platform>(std::move(backend)));
    // The blue background can be told from the Rgb{} that tests draw with, so an erased pixel is
    // recognisable.
    ASSERT_TRUE(platform().Windows().RegisterClass({"TEST", 0, TestProcedure, Rgb{0, 0, 255}}));
  }

  Platform& platform() { return ThePlatform(); }
  // Creates a window and works off everything its creation and showing queued, so that a test
  // starts with an empty queue and an empty list of messages.
  WindowHandle Open(bool show = true) {
    const WindowHandle window = platform().Windows().Create("TEST", {"title", 0, nullptr});
    if (show) platform().Windows().Show(window, ShowState::Normal);
    Drain();
    log.messages.clear();
    return window;
  }
  // Takes and dispatches everything that is there without waiting.
  void Drain() {
    Message m;
    // A Quit ends the loop but has been taken by then, so a test that wants to see one must not
    // drain first.
    while (platform().Messages().Peek(m, true) && m.kind != MessageKind::Quit) {
      platform().Messages().Dispatch(m);
    }
  }

  HeadlessBackend* display = nullptr;
};

TEST_F(PlatformTest, PostedMessagesComeBeforeQuitAndQuitBeforePaint) {
  const WindowHandle window = Open();
  // The three are requested in the reverse of the expected order, so the order in which they come
  // out can only be due to their priority.
  platform().Painting().Invalidate(window, nullptr, false);
  platform().Messages().PostQuit(7);
  platform().Messages().Post({window, MessageKind::Character, 'a', 0});

  Message m;
  ASSERT_TRUE(platform().Messages().Peek(m, false));
  EXPECT_EQ(m.kind, MessageKind::Character);  // looking does not take it
  ASSERT_TRUE(platform().Messages().Get(m));
  EXPECT_EQ(m.kind, MessageKind::Character);
  // Get returns false for a Quit but still fills in the message, with the exit code 7 in wParam.
  EXPECT_FALSE(platform().Messages().Get(m));
  EXPECT_EQ(m.kind, MessageKind::Quit);
  EXPECT_EQ(m.wParam, 7u);
  ASSERT_TRUE(platform().Messages().Peek(m, true));  // the quit was taken once, the paint remains
  EXPECT_EQ(m.kind, MessageKind::Paint);
  EXPECT_EQ(m.window, window);
}

// A display whose last events turn up at the look that follows a wait that gave up for good.
class LastEventsAfterTheWait : public HeadlessBackend {
 public:
  void PollEvents() override {
    // Looks before the wait find nothing, which forces Get to wait; the flag delivered_ keeps
    // later looks from injecting the characters again.
    if (!waited_ || delivered_) return;
    delivered_ = true;
    Inject(NativeEvent::Char('a'));
    Inject(NativeEvent::Char('b'));
  }
  bool WaitEvents(const Deadline& /*deadline*/) override {
    // False says that no more events will come. Get must still look once more before it makes a
    // quit of this, or both characters would be lost.
    waited_ = true;
    return false;
  }

 private:
  bool waited_ = false;
  bool delivered_ = false;
};

TEST_F(PlatformTest, GetTakesEveryMessageOnceInOrderAroundAWait) {
  InstallPlatform(std::make_unique<Platform>(std::make_unique<LastEventsAfterTheWait>()));
  // The display from SetUp went with the platform that was just replaced, so the pointer must not
  // be used any more.
  display = nullptr;
  ASSERT_TRUE(platform().Windows().RegisterClass({"TEST", 0, TestProcedure, Rgb{}}));
  // The window stays hidden, so no Paint can turn up between the characters.
  Open(false);
  Message m;
  for (const std::uintptr_t expected : {'a', 'b'}) {
    ASSERT_TRUE(platform().Messages().Get(m));
    EXPECT_EQ(m.kind, MessageKind::Character);
    EXPECT_EQ(m.wParam, expected);
  }
  EXPECT_FALSE(platform().Messages().Get(m));  // nothing more can come: a quit
  EXPECT_EQ(m.kind, MessageKind::Quit);
}

// A display whose wait turns one press into three messages and, still inside the wait, looks at
// the queue (as a procedure answering what a backend sends it may): with a Get or a Peek.
class LookInsideTheWait : public HeadlessBackend {
 public:
  explicit LookInsideTheWait(bool withGet) : withGet_(withGet) {}
  bool WaitEvents(const Deadline& /*deadline*/) override {
    // Any further wait goes to the base class with a deadline that has already passed, so it
    // cannot hold up the test.
    if (waited_) return HeadlessBackend::WaitEvents(Deadline::After(0));
    // Set before the look below, so that a wait started from inside that look does not inject the
    // events a second time.
    waited_ = true;
    Inject(NativeEvent::KeyDown(kKeyShift));
    Inject(NativeEvent::Char('a'));
    // Read while the press is only queued: injecting a key must not change the key state yet.
    shiftDownInside = ThePlatform().Messages().IsKeyDown(kKeyShift);
    Message m;
    // Get takes the Shift press out of the queue, whereas Peek with false leaves it there for the
    // outer Get.
    if (withGet_ ? ThePlatform().Messages().Get(m) : ThePlatform().Messages().Peek(m, false)) {
      seenInside = m;
    }
    // Comes after the look, so the queue is filled both before and after the nested call and the
    // order has to hold across it.
    Inject(NativeEvent::Char('b'));
    return true;
  }

  // Starts as true, so the check for false also fails if the wait did not run.
  bool shiftDownInside = true;
  Message seenInside;

 private:
  bool withGet_;
  bool waited_ = false;
};

TEST_F(PlatformTest, ALookFromInsideAWaitFindsWhatTheWaitPostedOldestFirst) {
  for (const bool withGet : {false, true}) {
    SCOPED_TRACE(withGet ? "Get inside the wait" : "Peek inside the wait");
    auto backend = std::make_unique<LookInsideTheWait>(withGet);
    // Hides the fixture's member of the same name, because the test needs the fields of the
    // derived class.
    LookInsideTheWait* display = backend.get();
    InstallPlatform(std::make_unique<Platform>(std::move(backend)));
    ASSERT_TRUE(platform().Windows().RegisterClass({"TEST", 0, TestProcedure, Rgb{}}));
    Open(false);
    Message m;
    ASSERT_TRUE(platform().Messages().Get(m));
    EXPECT_FALSE(display->shiftDownInside);  // posted, not yet taken
    EXPECT_EQ(display->seenInside.kind, MessageKind::KeyDown);
    // The outer Get has already taken one message: Shift if the inside only peeked, 'a' if the
    // inside Get took Shift.
    std::vector<std::uintptr_t> taken{m.wParam};
    while (platform().Messages().Peek(m, true)) taken.push_back(m.wParam);
    // What the look inside took is not taken again; the rest comes in order.
    const std::vector<std::uintptr_t> rest = withGet
                                                 ? std::vector<std::uintptr_t>{'a', 'b'}
                                                 : std::vector<std::uintptr_t>{kKeyShift, 'a', 'b'};
    EXPECT_EQ(taken, rest);
    // Holds in both rounds, since Shift was taken once either way, by the inner or by the outer
    // Get.
    EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyShift));
  }
}

TEST_F(PlatformTest, PaintComesOnlyForVisibleWindowsAndNeverSpins) {
  const WindowHandle hidden = Open(false);
  platform().Painting().Invalidate(hidden, nullptr, true);
  Message m;
  EXPECT_FALSE(platform().Messages().Peek(m, false));

  const WindowHandle shown = Open();
  // From here on the procedure ignores Paint. Were the area left invalid after the dispatch, each
  // Peek would find the same Paint again and a message loop would not come to rest.
  log.paintWithoutBeginPaint = true;
  platform().Painting().Invalidate(shown, nullptr, false);
  ASSERT_TRUE(platform().Messages().Peek(m, true));
  EXPECT_EQ(m.kind, MessageKind::Paint);
  EXPECT_EQ(m.window, shown);
  platform().Messages().Dispatch(m);
  EXPECT_FALSE(platform().Messages().Peek(m, false));  // validated although never begun

  platform().Windows().Show(shown, ShowState::Minimized);
  Drain();
  platform().Painting().Invalidate(shown, nullptr, false);
  // Messages of other kinds are allowed here; only a Paint for the minimized window would be
  // wrong.
  EXPECT_FALSE(platform().Messages().Peek(m, false) && m.kind == MessageKind::Paint);
}

// A window with nothing to paint, validated or destroyed, takes no paint from another window,
// however often that one was invalidated.
TEST_F(PlatformTest, APaintIsFoundWhateverOtherWindowsWithoutOneDid) {
  const WindowHandle other = Open();
  const WindowHandle window = Open();
  Drain();
  Message m;
  // The first round validates the other window and the second destroys it. The order matters,
  // because the first round needs that window to exist.
  for (const bool destroy : {false, true}) {
    // Two invalidations make one pending paint, not two: the single Validate at the end of the
    // round must leave nothing to find.
    platform().Painting().Invalidate(window, nullptr, false);
    platform().Painting().Invalidate(window, nullptr, false);
    if (destroy) {
      platform().Windows().Destroy(other);
    } else {
      platform().Painting().Validate(other);
    }
    bool found = false;
    // Messages that the destruction may have queued are worked off on the way to the Paint, which
    // itself is not dispatched.
    while ((found = platform().Messages().Peek(m, true)) && m.kind != MessageKind::Paint) {
      platform().Messages().Dispatch(m);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(m.window, window);
    // Stands in for the painting, since the Paint was taken but not handed to the procedure.
    platform().Painting().Validate(window);
    EXPECT_FALSE(platform().Messages().Peek(m, false));
  }
}

// The client area is 80 × 24: the strip that a move uncovers is to be painted, also where the
// moved area reaches beyond the client area and its pixels would have come from outside.
// A display that has no memory for the native side of a window.
class NoMemoryForWindows : public HeadlessBackend {
 public:
  void WindowCreated(WindowHandle /*window*/, const CreateParams& /*params*/) override {
    // Leaves the display in the middle of Create, which has to turn the exception into the handle
    // 0.
    throw std::bad_alloc();
  }
};

TEST_F(PlatformTest, AWindowWithoutMemoryIsNotMade) {
  InstallPlatform(std::make_unique<Platform>(std::make_unique<NoMemoryForWindows>()));
  ASSERT_TRUE(platform().Windows().RegisterClass({"TEST", 0, TestProcedure, Rgb{}}));
  EXPECT_EQ(platform().Windows().Create("TEST", {"title", 0, nullptr}), 0u);
  EXPECT_EQ(platform().Windows().GetActive(), 0u);
  // An empty log also shows that the native side is made before the procedure is sent its first
  // message.
  EXPECT_TRUE(log.messages.empty());  // the procedure never heard of it
}

TEST_F(PlatformTest, AScrollInvalidatesTheStripThatTheMoveUncovers) {
  const WindowHandle window = Open();
  // A scrolled area, the distance it moves, and the part of the client area that is then left to
  // paint.
  struct Case {
    Rect area;
    std::int32_t dx, dy;
    Rect uncovered;
  };
  // Areas are first cut to 80 × 24. Rows 0 to 48 become 0 to 24, and moving up by 2 uncovers rows
  // 22 and 23. Rows -5 to 10 become 0 to 10, and moving down by 3 uncovers rows 0 to 2. Columns 10
  // to 200 end at 80, and moving left by 4 uncovers columns 76 to 79. A move by 9 in an area 4
  // rows high leaves nothing to keep, so all of it is uncovered.
  for (const Case c :
       {Case{{0, 0, 80, 24}, 0, -1, {0, 23, 80, 24}}, Case{{0, 0, 80, 48}, 0, -2, {0, 22, 80, 24}},
        Case{{0, -5, 80, 10}, 0, 3, {0, 0, 80, 3}}, Case{{10, 0, 200, 24}, -4, 0, {76, 0, 80, 24}},
        Case{{0, 0, 80, 4}, 0, -9, {0, 0, 80, 4}}}) {
    // Empties the update area, so that each case measures its own strip and not a union with the
    // one before.
    platform().Painting().Validate(window);
    platform().Drawing().ScrollPixels(window, c.area, c.dx, c.dy);
    EXPECT_EQ(platform().Painting().GetUpdateRect(window), c.uncovered)
        << c.area.top << " " << c.area.bottom << " " << c.dx << " " << c.dy;
  }
  // The next paint covers the uncovered strip, not more; a hidden window paints nothing.
  EXPECT_TRUE(platform().Painting().UpdatePaints(window, {0, 0, 80, 4}));
  // The last case left rows 0 to 3 to paint. This area sticks out on the left, but its part inside
  // the client area is covered.
  EXPECT_TRUE(platform().Painting().UpdatePaints(window, {-5, 2, 80, 4}));
  // Reaches row 4, one row beyond the strip, and partial cover is not enough.
  EXPECT_FALSE(platform().Painting().UpdatePaints(window, {0, 0, 80, 5}));
  // Lies wholly below the client area, so there is nothing in it that a paint could cover.
  EXPECT_FALSE(platform().Painting().UpdatePaints(window, {0, 30, 80, 31}));
  platform().Painting().Update(window);
  // The erase shows that a scroll asks for the background too; it follows Paint because it is sent
  // while that message is being handled.
  EXPECT_EQ(Kinds(), (std::vector{MessageKind::Paint, MessageKind::EraseBackground}));
  EXPECT_FALSE(platform().Painting().UpdatePaints(window, {0, 0, 80, 4}));
  // Makes the whole client area pending, so that the false below can only come from hiding the
  // window.
  platform().Painting().Invalidate(window, nullptr, false);
  platform().Windows().Show(window, ShowState::Hide);
  EXPECT_FALSE(platform().Painting().UpdatePaints(window, {0, 0, 80, 4}));
}

TEST_F(PlatformTest, BeginPaintErasesTheUpdateAreaWithTheClassBackgroundFirst) {
  const WindowHandle window = Open();
  // Fills the window with a colour other than the class background, so that erased and untouched
  // pixels differ.
  platform().Drawing().FillRect(platform().Painting().GetWindowCanvas(window), {0, 0, 80, 24},
                                Rgb{});
  const Rect area{2, 1, 6, 3};
  platform().Painting().Invalidate(window, &area, true);
  // Lies beyond the 80 × 24 client area. It must neither widen the update area nor cancel the
  // erase asked for just before.
  const Rect outside{200, 200, 300, 300};
  platform().Painting().Invalidate(window, &outside, false);  // clipped away
  platform().Painting().Update(window);

  EXPECT_EQ(Kinds(), (std::vector{MessageKind::Paint, MessageKind::EraseBackground}));
  // The procedure read this during EraseBackground, so the area must still be set while the
  // background is being erased.
  EXPECT_EQ(log.eraseArea, area);
  EXPECT_EQ(platform().Painting().GetUpdateRect(window), Rect{});
  const PixelImage& pixels = *display->WindowPixels(window);
  EXPECT_EQ(pixels.At(2, 1).fill, (Rgb{0, 0, 255}));
  // Right and bottom are exclusive: the area {2, 1, 6, 3} covers columns 2 to 5 and rows 1 and 2,
  // so this is its last pixel and column 6 is already outside.
  EXPECT_EQ(pixels.At(5, 2).fill, (Rgb{0, 0, 255}));
  EXPECT_EQ(pixels.At(6, 2).fill, Rgb{});  // outside the area nothing was drawn
}

TEST_F(PlatformTest, DefaultProcessingClosesActivatesAndHandsOutTheFocus) {
  const WindowHandle first = Open();
  EXPECT_EQ(platform().Windows().GetFocus(), first);  // showing activated it
  const WindowHandle second = Open();
  EXPECT_EQ(platform().Windows().GetActive(), second);
  EXPECT_EQ(platform().Windows().GetFocus(), second);

  log.messages.clear();
  // Activation arrives from the display's side here. The default processing of Activate then moves
  // the focus, first taking it from the old window and then giving it to the new one.
  platform().Native().Activate(first, true);
  Drain();
  ASSERT_EQ(log.messages.size(), 3u);
  EXPECT_EQ(log.messages[0].kind, MessageKind::Activate);
  EXPECT_EQ(log.messages[1].window, second);
  EXPECT_EQ(log.messages[1].kind, MessageKind::KillFocus);
  EXPECT_EQ(log.messages[2].window, first);
  EXPECT_EQ(log.messages[2].kind, MessageKind::SetFocus);

  log.messages.clear();
  platform().Native().SysCommand(first, kSysCommandClose);
  Drain();
  // Each step comes from the default processing of the one before: the command sends Close, Close
  // destroys the window, and the window gives up the focus before it hears of Destroy.
  EXPECT_EQ(Kinds(), (std::vector{MessageKind::SysCommand, MessageKind::Close,
                                  MessageKind::KillFocus, MessageKind::Destroy}));
  EXPECT_FALSE(platform().Windows().IsWindow(first));
  // The focus is not passed on to the window that is left.
  EXPECT_EQ(platform().Windows().GetFocus(), 0u);
  EXPECT_TRUE(platform().Windows().IsWindow(second));
}

TEST_F(PlatformTest, F10ReleasedAndAltSpaceOpenTheSystemMenuAtTheKeyboardsPlace) {
  const WindowHandle window = Open();
  // No point means that the menu opens at the keyboard's place and not at a position of the mouse.
  const std::vector<SystemMenuOpening> once{{window, std::nullopt}};
  // The last two arguments say whether the key goes down and whether it comes as a system key,
  // which decides between SysKeyDown, SysKeyUp and KeyUp.
  platform().Native().Key(window, kKeyF10, true, true);
  Drain();
  EXPECT_TRUE(display->SystemMenuOpenings().empty());  // not on the press
  platform().Native().Key(window, kKeyF10, false, true);
  Drain();
  EXPECT_EQ(display->SystemMenuOpenings(), once);
  // Other keys, pressed or released with Alt or not, open nothing.
  platform().Native().Key(window, kKeyF1, false, true);
  // Space without Alt, and below it F10 released as an ordinary key: the system flag is needed as
  // well as the right key.
  platform().Native().Key(window, kKeySpace, true, false);
  platform().Native().Key(window, kKeyF10, false, false);
  Drain();
  EXPECT_EQ(display->SystemMenuOpenings(), once);

  log.messages.clear();
  // Alt goes down, Space is pressed and released, and Alt is released last, by then as an ordinary
  // key.
  platform().Native().Key(window, kKeyMenu, true, true);
  platform().Native().Key(window, kKeySpace, true, true);
  platform().Native().Key(window, kKeySpace, false, true);
  platform().Native().Key(window, kKeyMenu, false, false);
  Drain();
  EXPECT_EQ(display->SystemMenuOpenings().size(), 2u);
  // All four key messages are queued before the Drain, and the command is expected behind them,
  // not between them.
  EXPECT_EQ(Kinds(),
            (std::vector{MessageKind::SysKeyDown, MessageKind::SysKeyDown, MessageKind::SysKeyUp,
                         MessageKind::KeyUp, MessageKind::SysCommand}));
  EXPECT_EQ(log.messages.back().wParam, kSysCommandKeyMenu);

  // A window procedure opens it where the user clicked; a window that is gone has none.
  platform().Frame().OpenSystemMenu(window, Point{5, 7});
  EXPECT_EQ(display->SystemMenuOpenings().back(), (SystemMenuOpening{window, Point{5, 7}}));
  platform().Windows().Destroy(window);
  platform().Frame().OpenSystemMenu(window);
  // Three in all: F10, Alt with Space, and the click. The call for the destroyed window added
  // none.
  EXPECT_EQ(display->SystemMenuOpenings().size(), 3u);
}

TEST_F(PlatformTest, AWindowLookedAtLastIsGoneOnceDestroyed) {
  const WindowHandle first = Open();
  const WindowHandle second = Open();
  platform().Windows().SetUserData(second, &log);
  // Makes this window the latest one looked up, so that a remembered result would show as stale
  // after the Destroy.
  EXPECT_EQ(platform().Windows().GetUserData(second), &log);  // found last
  platform().Windows().Destroy(second);
  EXPECT_FALSE(platform().Windows().IsWindow(second));
  EXPECT_EQ(platform().Windows().GetUserData(second), nullptr);
  EXPECT_TRUE(platform().Windows().IsWindow(first));
  const WindowHandle third = Open();
  // A handle is not given out again at once, so the old one cannot reach the new window by
  // mistake.
  EXPECT_NE(third, second);
  EXPECT_EQ(platform().Windows().GetUserData(third), nullptr);
  platform().Windows().Destroy(first);
  EXPECT_TRUE(platform().Windows().IsWindow(third));
  EXPECT_FALSE(platform().Windows().IsWindow(first));
}

TEST_F(PlatformTest, RefusedCreationGivesNoWindowAndNoDestroy) {
  log.refuseCreate = true;
  EXPECT_EQ(platform().Windows().Create("TEST", {}), 0u);
  // Only Create is logged: a window that refused its creation is not sent a Destroy for it.
  EXPECT_EQ(Kinds(), (std::vector{MessageKind::Create}));
  EXPECT_EQ(platform().Windows().Create("NO SUCH CLASS", {}), 0u);
  EXPECT_EQ(display->MainWindow(), 0u);
}

TEST_F(PlatformTest, ARemovedPlatformDestroysItsWindowsFirstWhileItIsStillInstalled) {
  const WindowHandle first = Open();
  const WindowHandle second = Open();
  log.messages.clear();
  RemovePlatform();  // the procedure reaches the platform for every message it is sent
  std::vector<WindowHandle> destroyed;
  for (const Message& m : log.messages) {
    // Other messages, such as those about the focus, may come during the removal; only the order
    // of the destructions counts here.
    if (m.kind == MessageKind::Destroy) destroyed.push_back(m.window);
  }
  // The newest window goes first.
  EXPECT_EQ(destroyed, (std::vector{second, first}));
  EXPECT_FALSE(HasPlatform());
}

TEST_F(PlatformTest, KeyStateFollowsTheKeyMessagesTaken) {
  const WindowHandle window = Open();
  platform().Native().Key(window, kKeyShift, true, false);
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyShift));  // posted, not yet taken
  Drain();
  EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyShift));
  platform().Native().Key(window, kKeyShift, false, false);
  Drain();
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyShift));
  // A key held down repeats its press; one release lets it go. Keys pressed with Alt count too,
  // and each key is its own.
  platform().Native().Key(window, kKeyF1, true, true);
  // The second press is a repeat. Key state is a flag and not a count, so the single release below
  // is enough.
  platform().Native().Key(window, kKeyF1, true, true);
  platform().Native().Key(window, kKeyLeft, true, false);
  Drain();
  EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyF1));
  EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyLeft));
  platform().Native().Key(window, kKeyF1, false, true);
  Drain();
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyF1));
  EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyLeft));
  // The focus goes to a window of another program, which gets the releases: no key is held any
  // longer, however the focus comes back.
  platform().Native().Key(window, kKeyF1, true, false);
  // The releases will not arrive here any more, so losing the focus has to clear F1 and also Left,
  // which has been down since earlier.
  platform().Native().Focus(window, false);
  Drain();
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyF1));
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyLeft));

  platform().Windows().Enable(window, false);  // a disabled window takes no input
  platform().Native().Character(window, 'x');
  Message m;
  // The character is dropped when it arrives and not kept until the window is enabled again.
  EXPECT_FALSE(platform().Messages().Peek(m, false));
}

// A key that comes while a Get waits with nothing queued goes straight to that Get: its state is
// noted as for a key taken from the queue.
TEST_F(PlatformTest, KeyStateFollowsTheKeysHandedToAWaitingGet) {
  auto script = std::make_unique<ScriptedEvents>();
  // Moving the unique_ptr does not move the object it points to, so the reference can still be
  // used to add events later.
  ScriptedEvents& events = *script;
  auto backend = std::make_unique<HeadlessBackend>(std::move(script));
  display = backend.get();
  InstallPlatform(std::make_unique<Platform>(std::move(backend)));
  ASSERT_TRUE(platform().Windows().RegisterClass({"TEST", 0, TestProcedure, Rgb{0, 0, 255}}));
  Open();
  // Added only after Open, whose Drain could otherwise take them before any Get is waiting.
  events.Add(NativeEvent::KeyDown(kKeyF1)).Add(NativeEvent::KeyUp(kKeyF1));
  Message m;
  ASSERT_TRUE(platform().Messages().Get(m));
  EXPECT_EQ(m.kind, MessageKind::KeyDown);
  // Checked between the two Gets, because the release already in the script would clear the state
  // with the next one.
  EXPECT_TRUE(platform().Messages().IsKeyDown(kKeyF1));
  ASSERT_TRUE(platform().Messages().Get(m));
  EXPECT_EQ(m.kind, MessageKind::KeyUp);
  EXPECT_FALSE(platform().Messages().IsKeyDown(kKeyF1));
}

TEST_F(PlatformTest, SizeIsLimitedByTheWindowsTrackSizeAndShownByTheDisplay) {
  const WindowHandle window = Open();
  log.maxTrack = {50, 20};
  // The display asks for 70 × 30, and the procedure's answer to GetMinMaxInfo cuts that to 50 ×
  // 20.
  display->Inject(NativeEvent::Resize({70, 30}));
  // The new size is in force at once, before the Size message has been taken from the queue.
  EXPECT_EQ(platform().Windows().GetClientRect(window), (Rect{0, 0, 50, 20}));
  EXPECT_EQ(display->WindowPixels(window)->GetSize(), (Size{50, 20}));
  Message m;
  ASSERT_TRUE(platform().Messages().Peek(m, true));
  EXPECT_EQ(m.kind, MessageKind::Size);
  // The width travels in the low word of lParam and the height in the high word.
  EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(m.lParam)), 50);
  EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(m.lParam)), 20);

  platform().Windows().Show(window, ShowState::Minimized);
  EXPECT_TRUE(platform().Windows().IsMinimized(window));
  platform().Windows().Show(window, ShowState::Normal);
  EXPECT_FALSE(platform().Windows().IsMinimized(window));
  // Minimizing must not overwrite the size that the window returns to.
  EXPECT_EQ(platform().Windows().GetClientRect(window), (Rect{0, 0, 50, 20}));
}

TEST_F(PlatformTest, ScrollBarsKeepTheirPositionInsideTheRange) {
  const WindowHandle window = Open();
  platform().Frame().SetScrollRange(window, ScrollBar::Vertical, 0, 5);
  // 9 lies above the range 0 to 5, so the position stops at 5.
  platform().Frame().SetScrollPos(window, ScrollBar::Vertical, 9);
  EXPECT_EQ(display->ScrollBarOf(window, ScrollBar::Vertical).pos, 5);
  EXPECT_TRUE(display->ScrollBarOf(window, ScrollBar::Vertical).Shown());
  // Narrowing the range pulls the position along, from 5 to 0, and a range with a single position
  // hides the bar.
  platform().Frame().SetScrollRange(window, ScrollBar::Vertical, 0, 0);
  EXPECT_EQ(display->ScrollBarOf(window, ScrollBar::Vertical).pos, 0);
  EXPECT_FALSE(display->ScrollBarOf(window, ScrollBar::Vertical).Shown());
}

TEST_F(PlatformTest, CaretIsOneFlagOwnedByOneWindowAndGoesWithIt) {
  const WindowHandle window = Open();
  // Kept hidden, so that opening it does not take the focus from the window that is to own the
  // caret.
  const WindowHandle other = Open(false);
  platform().Caret().Create(window, {2, 1});
  platform().Caret().SetPosition({4, 3});
  platform().Caret().Show(window);
  // With a counter, two Shows and one Hide would leave the caret visible; the flag is simply off
  // after the Hide.
  platform().Caret().Show(window);
  platform().Caret().Hide(window);
  EXPECT_FALSE(display->ShownCaret().visible);  // shown twice, hidden once: hidden
  platform().Caret().Show(other);
  EXPECT_FALSE(display->ShownCaret().visible);  // not the owner
  platform().Caret().Show(window);
  EXPECT_EQ(display->ShownCaret().owner, window);
  EXPECT_EQ(display->ShownCaret().position, (Point{4, 3}));
  EXPECT_EQ(display->ShownCaret().size, (Size{2, 1}));
  EXPECT_TRUE(display->ShownCaret().visible);
  platform().Windows().Destroy(window);
  // The caret goes with its owner and does not pass to the remaining window.
  EXPECT_EQ(display->ShownCaret().owner, 0u);
}

TEST_F(PlatformTest, CaretShownAgainIsShownAfreshAndOnlyByItsOwner) {
  const WindowHandle window = Open();
  const WindowHandle other = Open(false);
  platform().Caret().Create(window, {2, 1});
  platform().Caret().ShowAt(window, {4, 3});
  // Grows each time the caret is shown afresh. The test compares against this value because the
  // calls so far have counted too.
  const std::uint32_t shown = display->ShownCaret().shown;
  // Position and visibility stay as they are, so only the count can tell that the caret was shown
  // anew.
  platform().Caret().ShowAgainAt(window, {4, 3});  // where it stands shown already
  EXPECT_EQ(display->ShownCaret().shown, shown + 1);
  EXPECT_TRUE(display->ShownCaret().visible);
  platform().Caret().Hide(window);
  platform().Caret().ShowAgainAt(other, {6, 3});  // not the owner: placed, still hidden
  EXPECT_EQ(display->ShownCaret().position, (Point{6, 3}));
  EXPECT_FALSE(display->ShownCaret().visible);
  // Another window's call moves the caret but does not count as a showing; the owner's next call
  // brings the count to two above the start.
  EXPECT_EQ(display->ShownCaret().shown, shown + 1);
  platform().Caret().ShowAgainAt(window, {8, 3});
  EXPECT_EQ(display->ShownCaret().position, (Point{8, 3}));
  EXPECT_TRUE(display->ShownCaret().visible);
  EXPECT_EQ(display->ShownCaret().shown, shown + 2);
}

TEST_F(PlatformTest, ClipboardHoldsOneFormatAndOnlyWhileOpen) {
  const WindowHandle window = Open();
  // The clipboard has not been opened yet, so the text is dropped.
  platform().Clipboard().SetText("lost");
  EXPECT_FALSE(display->ClipboardText());
  ASSERT_TRUE(platform().Clipboard().Open(window));
  // An open clipboard refuses a second Open, even from the window that holds it.
  EXPECT_FALSE(platform().Clipboard().Open(window));
  const SurfaceHandle picture = platform().Drawing().CreateSurface({3, 2});
  platform().Drawing().FillRect({Canvas::Kind::Surface, picture}, {0, 0, 3, 2}, Rgb{9, 9, 9});
  platform().Clipboard().SetPicture(picture);
  platform().Clipboard().Close();
  ASSERT_NE(display->ClipboardPicture(), nullptr);
  // Column 2, row 1 is the last pixel of the 3 × 2 picture, so the whole of it must have arrived.
  EXPECT_EQ(display->ClipboardPicture()->At(2, 1).fill, (Rgb{9, 9, 9}));
  // The handle is dead after the hand-over and reports an empty size, so the caller must not draw
  // on it or release it.
  EXPECT_EQ(platform().Drawing().SurfaceSize(picture), Size{});  // the clipboard owns it now

  ASSERT_TRUE(platform().Clipboard().Open(window));
  // Emptying before the text is set removes the picture, which is why only the text is left at the
  // end.
  platform().Clipboard().Empty();
  platform().Clipboard().SetText("abc");
  platform().Clipboard().Close();
  EXPECT_EQ(display->ClipboardText(), "abc");
  EXPECT_EQ(display->ClipboardPicture(), nullptr);

  display->SetClipboardOpenFails(true);
  EXPECT_FALSE(platform().Clipboard().Open(window));
  display->SetAllocationsFail(true);
  EXPECT_FALSE(platform().Clipboard().AllocateText(10));
}

TEST_F(PlatformTest, MessageBoxHelpSendsHelpToTheOwnerAndShowsTheBoxAgain) {
  const WindowHandle window = Open();
  // Two prepared answers: each Help brings the box up again, and the third box, with no answer
  // left, is closed with Ok.
  display->AnswerMessageBoxes({MessageBoxResult::Help, MessageBoxResult::Help});
  const MessageBoxRequest request{window, "T.EXE", "text", MessageIcon::Exclamation,
                                  MessageButtons::OkHelp};
  EXPECT_EQ(platform().Dialogs().MessageBox(request), MessageBoxResult::Ok);
  EXPECT_EQ(Kinds(), (std::vector{MessageKind::Help, MessageKind::Help}));
  // One box for each Help and the last one. It must carry the same title and icon as the first.
  ASSERT_EQ(display->MessageBoxes().size(), 3u);
  EXPECT_EQ(display->MessageBoxes()[2].title, "T.EXE");
  EXPECT_EQ(display->MessageBoxes()[2].icon, MessageIcon::Exclamation);
}

TEST_F(PlatformTest, WindowsKeepTitleStyleUserDataAndSystemMenu) {
  // Only its address matters: the platform keeps the pointer and hands it back unchanged.
  int data = 0;
  const WindowHandle window =
      platform().Windows().Create("TEST", {"first", kStyleOverlappedWindow | kStyleVScroll, &data});
  EXPECT_EQ(display->WindowTitle(window), "first");
  platform().Frame().SetTitle(window, "second");
  EXPECT_EQ(platform().Frame().GetTitle(window), "second");
  EXPECT_EQ(display->WindowTitle(window), "second");
  EXPECT_EQ(platform().Windows().GetStyle(window), kStyleOverlappedWindow | kStyleVScroll);
  EXPECT_EQ(platform().Windows().GetUserData(window), &data);
  EXPECT_EQ(platform().Frame().SystemMenu(window).items.back().command, kSysCommandClose);
  // Creating a window does not show it; that takes the Show below.
  EXPECT_FALSE(display->WindowShown(window));
  platform().Windows().Show(window, ShowState::Normal);
  EXPECT_TRUE(display->WindowShown(window));
  EXPECT_EQ(platform().Windows().GetClientRect(window), (Rect{0, 0, 80, 24}));
  // The outer rectangle equals the client area, so this display adds no frame even for an
  // overlapped window.
  EXPECT_EQ(platform().Windows().AdjustWindowRect({0, 0, 80, 24}, kStyleOverlappedWindow),
            (Rect{0, 0, 80, 24}));
}

}  // namespace
}  // namespace tavorix::platform
