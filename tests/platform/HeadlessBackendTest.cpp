// The headless display: scripted events released as a person types, and pixels that keep the
// bytes and colours drawn into them.
#include "platform/headless/HeadlessBackend.h"
#include "tests/support/ProcessTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace tavorix::platform {
namespace {

std::vector<Message> seen;

std::intptr_t RecordingProcedure(WindowHandle window, MessageKind kind, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  seen.push_back({window, kind, wParam, lParam});
  return ThePlatform().Messages().DefaultProcedure(window, kind, wParam, lParam);
}

class HeadlessBackendTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    seen.clear();
    auto backend = std::make_unique<HeadlessBackend>();
    display = backend.get();
    InstallPlatform(std::make_unique<Platform>(std::move(backend)));
    ThePlatform().Windows().RegisterClass({"TEST", 0, RecordingProcedure, Rgb{}});
    window = ThePlatform().Windows().Create("TEST", {});
  }

  // Takes the next message, waiting as the program would; its kind, or Quit.
  MessageKind Next() {
    Message m;
    if (!ThePlatform().Messages().Get(m)) return MessageKind::Quit;
    ThePlatform().Messages().Dispatch(m);
    return m.kind;
  }
  const Pixel& At(std::int32_t x, std::int32_t y) {
    return display->WindowPixels(window)->At(x, y);
  }
  Canvas WindowCanvas() { return ThePlatform().Painting().GetWindowCanvas(window); }

  HeadlessBackend* display = nullptr;
  WindowHandle window = 0;
};

TEST_F(HeadlessBackendTest, ScriptReleasesOneEventPerWaitThenTheUserLeaves) {
  display->Script()->Type("ab").Add(
      NativeEvent::Scroll(ScrollBar::Vertical, ScrollRequest::ThumbPosition, 5));
  Message m;
  EXPECT_FALSE(ThePlatform().Messages().Peek(m, false));  // nothing arrives while nobody waits
  EXPECT_EQ(Next(), MessageKind::Character);
  EXPECT_EQ(display->Script()->Remaining(), 2u);
  EXPECT_EQ(Next(), MessageKind::Character);
  EXPECT_EQ(Next(), MessageKind::VScroll);
  EXPECT_EQ(LowWord(seen.back().wParam), static_cast<std::uint16_t>(ScrollRequest::ThumbPosition));
  EXPECT_EQ(HighWord(seen.back().wParam), 5);

  EXPECT_FALSE(ThePlatform().Messages().Wait(100));  // a timed wait times out
  EXPECT_EQ(Next(), MessageKind::Close);             // a wait without limit: the user closes
  EXPECT_FALSE(ThePlatform().Windows().IsWindow(window));
  EXPECT_EQ(Next(), MessageKind::Quit);  // and nothing ever comes again
}

// Typing for a window that is gone, or disabled, makes no message; the wait goes on to what
// comes next, in order.
TEST_F(HeadlessBackendTest, InputForAWindowThatTakesNoneIsDroppedAndTheWaitGoesOn) {
  const WindowHandle other = ThePlatform().Windows().Create("TEST", {});
  ThePlatform().Windows().Destroy(other);
  display->Script()
      ->Add(NativeEvent::Char('x').To(other))
      .Add(NativeEvent::KeyDown(kKeyLeft).To(other))
      .Type("a")
      .Press(kKeyLeft);
  seen.clear();
  EXPECT_EQ(Next(), MessageKind::Character);
  EXPECT_EQ(seen.back().wParam, 'a');
  EXPECT_EQ(display->Script()->Remaining(), 2u);
  EXPECT_EQ(Next(), MessageKind::KeyDown);
  EXPECT_EQ(Next(), MessageKind::KeyUp);

  ThePlatform().Windows().Enable(window, false);
  display->Script()->Type("b").Press(kKeyLeft).Add(NativeEvent::Resize({10, 4}));
  seen.clear();
  EXPECT_EQ(Next(), MessageKind::Size);  // the typing found the window but made no message
  EXPECT_EQ(display->Script()->Remaining(), 0u);
  for (const Message& m : seen) EXPECT_NE(m.kind, MessageKind::Character);
}

TEST_F(HeadlessBackendTest, PolledEventsArriveWithoutAWaitAndInjectedOnesAtOnce) {
  display->Script()->Type("k", ScriptedEvents::Release::OnPoll).Type("w");
  Message m;
  ASSERT_TRUE(ThePlatform().Messages().Peek(m, true));
  EXPECT_EQ(m.wParam, 'k');
  EXPECT_FALSE(ThePlatform().Messages().Peek(m, true));  // "w" waits for a wait
  display->Inject(NativeEvent::Char('i'));
  ASSERT_TRUE(ThePlatform().Messages().Peek(m, true));
  EXPECT_EQ(m.wParam, 'i');
  EXPECT_EQ(display->Script()->Remaining(), 1u);
}

TEST_F(HeadlessBackendTest, TextRunsKeepTheirBytesAndColoursPerPixel) {
  const Rgb white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0}, blue{0, 0, 255};
  ThePlatform().Drawing().FillRect(WindowCanvas(), {0, 0, 10, 2}, blue);
  const FontHandle font = ThePlatform().Drawing().SystemFixedFont();
  EXPECT_EQ(ThePlatform().Drawing().DrawText(WindowCanvas(), font, {1, 0}, "AB", white, red, false),
            2);
  EXPECT_EQ(At(1, 0), (Pixel{'A', white, blue}));  // transparent: the fill stays
  ThePlatform().Drawing().DrawText(WindowCanvas(), font, {1, 0}, " C", black, red, true);
  EXPECT_EQ(At(1, 0), (Pixel{' ', black, red}));  // opaque: the cell is filled
  EXPECT_EQ(At(2, 0), (Pixel{'C', black, red}));
  ThePlatform().Drawing().DrawText(WindowCanvas(), font, {2, 0}, " ", white, blue, false);
  EXPECT_EQ(At(2, 0).byte, 'C');  // a transparent blank leaves no ink
  ThePlatform().Drawing().DrawText(WindowCanvas(), font, {78, 1}, "XYZ", white, red,
                                   true);  // clipped
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(1).substr(78), "XY");

  const FontHandle wide = display->CreateFont({2, 2});
  EXPECT_EQ(ThePlatform().Drawing().TextExtent(wide, "abc"), (Size{6, 2}));
  EXPECT_EQ(ThePlatform().Drawing().DrawText(WindowCanvas(), wide, {0, 5}, "Q", white, red, true),
            2);
  EXPECT_EQ(At(1, 6), (Pixel{'Q', white, red}));
  EXPECT_EQ(display->Counts().drawText, 5);
  EXPECT_EQ(display->Counts().fillRect, 1);
}

// Cells of 2 × 2 pixels cut by both edges of the window: each byte covers its cells on every row
// of them, a character cut by an edge keeps the part inside, and a full-width blank over nothing
// is text while a blank leaves what is beneath.
TEST_F(HeadlessBackendTest, WideCellsCutByTheEdgesKeepEachBytesPart) {
  const Rgb white{255, 255, 255};
  const FontHandle wide = display->CreateFont({2, 2});
  ThePlatform().Drawing().DrawText(WindowCanvas(), wide, {76, 3}, "Pq", white, white, true);
  // From the left edge: "a" outside, the full-width blank, a blank over "q"'s place, "b".
  ThePlatform().Drawing().DrawText(WindowCanvas(), wide, {-2, 3}, "a\x81\x40 b", white, white,
                                   false);
  // To the right edge: "x", then the first byte of あ; its second byte lies outside.
  ThePlatform().Drawing().DrawText(WindowCanvas(), wide, {74, 3}, "x \x82\xA0", white, white,
                                   false);
  for (const std::int32_t y : {3, 4}) {
    SCOPED_TRACE(y);
    const std::string row = display->WindowPixels(window)->RowBytes(y);
    EXPECT_EQ(row.substr(0, 10), std::string("\x81\x81\x40\x40\0\0bb\0\0", 10));
    EXPECT_EQ(row.substr(74), "xxPP\x82\x82");
  }
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(5).substr(0, 10), std::string(10, '\0'));
}

TEST_F(HeadlessBackendTest, CopiesAndScrollsMovePixelsWithinTheirArea) {
  Platform& platform = ThePlatform();
  const SurfaceHandle surface = platform.Drawing().CreateSurface({4, 3});
  const Canvas surfaceCanvas{Canvas::Kind::Surface, surface};
  platform.Drawing().FillRect(surfaceCanvas, {0, 0, 4, 3}, Rgb{1, 1, 1});
  platform.Drawing().DrawText(surfaceCanvas, platform.Drawing().SystemFixedFont(), {0, 2}, "wxyz",
                              Rgb{}, Rgb{}, false);
  platform.Drawing().CopyPixels(WindowCanvas(), {10, 10, 14, 13}, surfaceCanvas, {0, 0});
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(12).substr(10, 4), "wxyz");
  EXPECT_EQ(At(10, 10), (Pixel{' ', Rgb{1, 1, 1}, Rgb{1, 1, 1}}));

  // Overlapping copy within one image, one pixel to the right.
  platform.Drawing().CopyPixels(WindowCanvas(), {11, 12, 15, 13}, WindowCanvas(), {10, 12});
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(12).substr(10, 5), "wwxyz");

  // Up by one row inside rows 10..12: row 12 moves to 11, row 12 keeps its old pixels.
  platform.Drawing().ScrollPixels(window, {0, 10, 80, 13}, 0, -1);
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(11).substr(10, 5), "wwxyz");
  EXPECT_EQ(display->WindowPixels(window)->RowBytes(12).substr(10, 5), "wwxyz");
  EXPECT_EQ(At(10, 9).byte, 0);  // above the area nothing moved in

  display->SetSurfacesFail(true);
  EXPECT_EQ(platform.Drawing().CreateSurface({4, 3}), 0u);
  EXPECT_EQ(display->Counts().copyPixels, 2);
  EXPECT_EQ(display->Counts().scrollPixels, 1);
}

// A row of text drawn in one call leaves the pixels and counts that its underlay and one DrawText
// per run leave: the calls the backend interface makes by default, compared on a second display.
TEST(HeadlessTextRowTest, ARowDrawnAtOnceShowsWhatItsSingleCallsShow) {
  const Rgb white{255, 255, 255}, red{255, 0, 0}, grey{9, 9, 9};
  const Canvas target{Canvas::Kind::Surface, 1};
  constexpr SurfaceHandle kUnder = 2;
  // The bytes of the row: letters, blanks, a full-width blank and a pair.
  const std::string_view bytes =
      "ab cd\x81\x40"
      "ef\x82\xA0"
      "gh  ";
  const auto run = [](std::int32_t x, std::uint16_t first, std::uint16_t count, Rgb glyph, Rgb fill,
                      bool opaque) { return TextRun{x, first, count, glyph, fill, opaque}; };
  struct Case {
    const char* name;
    Size cell;
    std::optional<Underlay> underlay;
    std::int32_t y;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"one transparent run over its restored row",
       {1, 1},
       Underlay{{2, 1, 7, 2}, kUnder, {2, 1}, {}},
       1,
       {run(2, 0, 5, white, red, false)}},
      {"blanks and a full-width blank left to the rule",
       {1, 1},
       Underlay{{0, 2, 14, 3}, kUnder, {0, 2}, {}},
       2,
       {run(0, 0, 14, white, red, false)}},
      {"opaque and transparent runs",
       {1, 1},
       Underlay{{3, 0, 12, 1}, 0, {}, grey},
       0,
       {run(3, 3, 4, red, white, true), run(7, 7, 5, white, red, false)}},
      {"runs cut by both edges",
       {1, 1},
       Underlay{{-3, 3, 22, 4}, kUnder, {-3, 3}, {}},
       3,
       {run(-3, 0, 5, white, red, true), run(17, 9, 5, red, white, false)}},
      {"a row below the image",
       {1, 1},
       Underlay{{0, 9, 5, 10}, kUnder, {0, 9}, {}},
       9,
       {run(0, 0, 5, white, red, false)}},
      {"a restore from another place of the surface",
       {1, 1},
       Underlay{{1, 1, 6, 2}, kUnder, {4, 3}, {}},
       1,
       {run(1, 9, 5, white, red, false)}},
      {"wide cells",
       {2, 2},
       Underlay{{2, 2, 16, 4}, kUnder, {2, 2}, {}},
       2,
       {run(2, 0, 7, white, red, false), run(16, 7, 2, red, grey, true)}},
      {"no underlay", {1, 1}, std::nullopt, 1, {run(4, 2, 8, white, red, false)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend displays[2];
    for (HeadlessBackend& display : displays) {
      ASSERT_TRUE(display.CreateSurface(1, {20, 5}));
      ASSERT_TRUE(display.CreateSurface(kUnder, {20, 5}));
      const FontHandle font = display.SystemFixedFont();
      display.FillRect({Canvas::Kind::Surface, kUnder}, {0, 0, 20, 5}, grey);
      display.DrawText({Canvas::Kind::Surface, kUnder}, font, {0, 3}, "under the row", red, white,
                       false);
      // What the target showed: nothing on the left half, text on the right.
      display.DrawText(target, font, {10, 0}, "0123456789", white, grey, true);
      display.DrawText(target, font, {10, 2}, "0123456789", white, grey, true);
      display.ResetCounts();
    }
    const FontHandle font =
        c.cell == Size{1, 1} ? displays[0].SystemFixedFont() : displays[0].CreateFont(c.cell);
    if (font != displays[1].SystemFixedFont()) displays[1].CreateFont(c.cell);
    const TextRowDrawing row{target, font, c.underlay ? &*c.underlay : nullptr, c.y, bytes, c.runs};
    displays[0].DrawTextRow(row);
    displays[1].DrawingBackend::DrawTextRow(row);
    for (std::int32_t y = 0; y < 5; ++y) {
      for (std::int32_t x = 0; x < 20; ++x) {
        ASSERT_EQ(displays[0].Pixels(target)->At(x, y), displays[1].Pixels(target)->At(x, y))
            << x << "," << y;
      }
    }
    EXPECT_EQ(displays[0].Counts().drawText, displays[1].Counts().drawText);
    EXPECT_EQ(displays[0].Counts().copyPixels, displays[1].Counts().copyPixels);
    EXPECT_EQ(displays[0].Counts().fillRect, displays[1].Counts().fillRect);
  }
}

}  // namespace
}  // namespace tavorix::platform
