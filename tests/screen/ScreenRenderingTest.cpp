// The text screen in its window: painting, the view over the grid with its scroll bars, the font,
// the copy commands and their alerts, checked in what the headless display shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MainWindow.h"
#include "base/SystemAlert.h"
#include "screen/ColorStatement.h"
#include "screen/ScreenRendering.h"
#include "tests/screen/ScreenFixture.h"

namespace tavorix {
namespace {

using platform::NativeEvent;
using platform::ScrollBar;
using platform::ScrollRequest;

constexpr platform::Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0},
    kMagenta{255, 0, 255};

class RenderingTest : public ScreenFixture {
 protected:
  // Scribbles over the whole window, so that only a paint can show the grid again.
  void Scribble() {
    Platform().Drawing().FillRect(Platform().Painting().GetWindowCanvas(window), {0, 0, 2000, 2000},
                                  platform::Rgb{1, 2, 3});
  }
  void Command(std::uint32_t command) {
    display->Inject(NativeEvent::SysCommand(command));
    Pump();
  }
  void Resize(std::int32_t width, std::int32_t height) {
    display->Inject(NativeEvent::Resize({width, height}));
    Pump();
  }
  void Scroll(ScrollBar bar, ScrollRequest request, std::int32_t position = 0) {
    display->Inject(NativeEvent::Scroll(bar, request, position));
    Pump();
  }
};

TEST_F(RenderingTest, PaintDrawsEachRunOnceAndShowsTheCaret) {
  SetColor(10, kAttributeBrightReverse | kForcedReverseMark);
  Write("red");
  SetColor(7, kAttributeBright);
  Write(std::string(77, 'w') + "third row" + std::string(kA));
  State().scrolled = true;
  State().caretVisible = 1;
  Scribble();
  display->ResetCounts();
  RepaintScreen(window);
  // Runs: "red", the white rest of row 0, the text of row 1; blank rows cost nothing.
  EXPECT_EQ(display->Counts().drawText, 3);
  EXPECT_EQ(display->Counts().copyPixels, 1);
  EXPECT_FALSE(State().scrolled);
  EXPECT_TRUE(display->ShownCaret().visible);
  EXPECT_EQ(display->ShownCaret().position, (platform::Point{11, 1}));
  ExpectWindowShowsModel();

  // The calls do not grow with the bytes of a run.
  Write("\r" + std::string(70, 'x'));
  display->ResetCounts();
  RepaintScreen(window);
  EXPECT_EQ(display->Counts().drawText, 3);
}

// A row that is all one look but for one cell, wherever that cell is: the paint draws that cell
// in its own look. Text differs in its colour, blanks in their attribute alone (reversed blanks
// with a normal one among them).
TEST_F(RenderingTest, PaintShowsACellOfAnotherLookAnywhereInItsRow) {
  for (std::int32_t column = 1; column < 80; ++column) {
    SCOPED_TRACE(column);
    for (const bool text : {true, false}) {
      SetColor(text ? 7 : 2, text ? kAttributeBright : kAttributeBrightReverse);
      ASSERT_TRUE(PlaceCursor(window, 0, 1));
      Write(std::string(80, text ? 'w' : ' '));
      SetColor(2, text ? kAttributeBright : kAttributeNormal);
      ASSERT_TRUE(PlaceCursor(window, column, 1));
      Write(text ? "r" : " ");
      Scribble();
      RepaintScreen(window);
      ExpectWindowShowsModel();
      if (HasFatalFailure()) return;
    }
  }
}

struct ColorCase {
  const char* name;
  std::uint16_t foreground;
  platform::Rgb glyph, fill;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
  *os << c.name;
}

class ColorShows : public RenderingTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorShows, AlikeInThePaintedWindowAndThePictureCopy) {
  const ColorCase& c = GetParam();
  ASSERT_TRUE(PlaceCursor(window, 3, 2));
  SetTextColor(0, c.foreground, 0, 0, 0, kColorForeground);
  Write("AB");
  Scribble();
  RepaintScreen(window);
  Command(kCopyPicture);
  const platform::PixelImage* picture = display->ClipboardPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetSize(), (platform::Size{80, 24}));
  for (const platform::Pixel& pixel : {Shown(4, 2), picture->At(4, 2)}) {
    EXPECT_EQ(pixel.byte, 'B');
    EXPECT_EQ(pixel.glyph, c.glyph);
    EXPECT_EQ(pixel.fill, c.fill);
  }
  EXPECT_EQ(picture->At(5, 2).fill, kBlack);  // the surface under the text, not the white fill
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorShows,
                         ::testing::Values(ColorCase{"Ten", 10, kBlack, kRed},
                                           ColorCase{"Eleven", 11, kBlack, kMagenta},
                                           ColorCase{"Seven", 7, kWhite, kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

class CellSizedTest : public RenderingTest {
 protected:
  platform::Size FontCell() const override { return {8, 16}; }
};

TEST_F(CellSizedTest, ScrollBarsShowWhenTheWindowIsSmallerByMoreThanOneCell) {
  struct Case {
    std::int32_t width, height;
    platform::ScrollBarState horizontal, vertical;
  };
  // The grid is 640 × 384 pixels.
  for (const Case c : {Case{640, 384, {0, 0, 0}, {0, 0, 0}},
                       Case{640, 376, {0, 0, 0}, {0, 0, 0}},  // less than a row smaller
                       Case{640, 367, {0, 0, 0}, {0, 2, 0}},  // 22 rows in view
                       Case{631, 384, {0, 2, 0}, {0, 0, 0}},  // 78 columns in view
                       Case{400, 100, {0, 30, 0}, {0, 18, 0}}}) {
    Resize(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto horizontal = display->ScrollBarOf(window, ScrollBar::Horizontal);
    const auto vertical = display->ScrollBarOf(window, ScrollBar::Vertical);
    EXPECT_EQ(horizontal.max, c.horizontal.max);
    EXPECT_EQ(vertical.max, c.vertical.max);
    EXPECT_EQ(State().clientRect, (platform::Rect{0, 0, c.width, c.height}));
  }
  // The view keeps inside the grid when the window grows again.
  Scroll(ScrollBar::Vertical, ScrollRequest::ThumbPosition, 18);
  Resize(640, 367);
  EXPECT_EQ(State().viewOrigin.row, 2);
  EXPECT_EQ(display->ScrollBarOf(window, ScrollBar::Vertical).pos, 2);
  Resize(640, 376);  // no scroll bar left to move the view back: it shows the grid from row 0
  EXPECT_EQ(State().viewOrigin.row, 0);
}

TEST_F(RenderingTest, ScrollRequestsMoveTheViewWithinTheGrid) {
  for (int row = 0; row < kRows; ++row) {
    ASSERT_TRUE(PlaceCursor(window, 0, row));
    Write("line" + std::to_string(row));
  }
  Resize(80, 10);  // 10 rows in view, origins 0 to 14
  struct Case {
    ScrollRequest request;
    std::int32_t position, origin;
  };
  for (const Case c :
       {Case{ScrollRequest::LineDown, 0, 1}, Case{ScrollRequest::LineUp, 0, 0},
        Case{ScrollRequest::LineUp, 0, 0}, Case{ScrollRequest::PageDown, 0, 10},
        Case{ScrollRequest::PageDown, 0, 14}, Case{ScrollRequest::PageUp, 0, 4},
        Case{ScrollRequest::ThumbTrack, 9, 4}, Case{ScrollRequest::ThumbPosition, 5, 5}}) {
    Scroll(ScrollBar::Vertical, c.request, c.position);
    EXPECT_EQ(State().viewOrigin.row, c.origin) << static_cast<int>(c.request);
    EXPECT_EQ(display->ScrollBarOf(window, ScrollBar::Vertical).pos, c.origin);
  }
  EXPECT_EQ(ShownRow(0).substr(0, 6), "line5 ");  // the thumb at 5 shows the grid from row 5 on
  ExpectWindowShowsModel();

  Scroll(ScrollBar::Vertical, ScrollRequest::ThumbPosition, 14);
  display->ResetCounts();
  Scroll(ScrollBar::Vertical, ScrollRequest::LineDown);
  EXPECT_EQ(State().viewOrigin.row, 14);
  EXPECT_EQ(display->Counts().Total(), 0);  // at the largest origin nothing is redrawn

  // Output goes on in the scrolled view, at the cells' places in it.
  ASSERT_TRUE(PlaceCursor(window, 0, 20));
  Write("new");
  EXPECT_EQ(ShownRow(6).substr(0, 6), "newe20");
  ExpectWindowShowsModel();
}

// A window that shows fewer rows than the grid, with the view at the top and further down: each
// scroll of the grid leaves the window showing the model, also the rows whose pixels came from
// below the window.
TEST_F(RenderingTest, AScrollInASmallerWindowLeavesNoStaleRows) {
  struct Case {
    std::int32_t width, height, viewRow;
  };
  for (const Case c : {Case{80, 12, 0}, Case{40, 10, 3}}) {
    PlaceCursor(window, 0, 0);
    BlankCells(window, kRows * 80);
    Resize(c.width, c.height);
    Scroll(ScrollBar::Vertical, ScrollRequest::ThumbPosition, c.viewRow);
    ASSERT_EQ(State().viewOrigin.row, c.viewRow);
    for (int line = 0; line < 40; ++line) {
      Write("line " + std::to_string(line) + std::string(line % 7, '#') + "\r\n");
      ExpectWindowShowsModel();
      if (HasFailure()) return;
    }
    // Line 39 stands on grid row 22, above the blank row of the cursor.
    const int bottomLine = 39 - (22 - (c.viewRow + c.height - 1));
    EXPECT_EQ(ShownRow(c.height - 1).substr(0, 7), "line " + std::to_string(bottomLine))
        << c.height;
  }
}

TEST_F(RenderingTest, CopyAsTextLeavesOutBlankRowsAndTrailingBlanks) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::int32_t, std::string>> rows;
    std::string text;
  };
  const std::string wideBlank = "\x81\x40";  // a full-width blank is not a blank
  for (const Case& c : std::vector<Case>{
           {"Empty", {}, ""},
           {"RowsZeroTwoThree",
            {{0, "first  "}, {2, " second"}, {3, "third"}},
            "first\r\n second\r\nthird\r\n"},
           {"FullWidthBlankCounts", {{5, "a" + wideBlank}}, "a" + wideBlank + "\r\n"},
           {"ZeroIsABlank", {{1, std::string("a\0b\0", 4)}, {2, std::string(3, '\0')}}, "a b\r\n"},
           {"LastRowFull", {{23, std::string(80, 'z')}}, std::string(80, 'z') + "\r\n"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PlaceCursor(window, 0, 0));
    ClearRows(window, 0, kRows);
    for (const auto& [row, bytes] : c.rows) {
      ASSERT_TRUE(PlaceCursor(window, 0, row));
      Write(bytes);
    }
    Command(kCopyText);
    EXPECT_EQ(display->ClipboardText(), c.text);
    EXPECT_EQ(display->ClipboardPicture(), nullptr);
  }
  EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(RenderingTest, PictureCopyShowsTheWholeGridWhateverTheView) {
  ASSERT_TRUE(PlaceCursor(window, 0, 0));
  Write("top");
  Resize(40, 10);
  Scroll(ScrollBar::Vertical, ScrollRequest::ThumbPosition, 7);
  Scroll(ScrollBar::Horizontal, ScrollRequest::ThumbPosition, 3);
  ASSERT_EQ(State().viewOrigin.row, 7);
  Command(kCopyText);
  Command(kCopyPicture);
  ASSERT_NE(display->ClipboardPicture(), nullptr);
  EXPECT_EQ(display->ClipboardPicture()->RowBytes(0).substr(0, 4), "top ");
  EXPECT_FALSE(display->ClipboardText());  // one format per copy
}

TEST_F(RenderingTest, CopyFailuresAreToldByTheAlertsOfTableB) {
  const std::string title = "Tavorix4.EXE";
  struct Case {
    const char* name;
    std::uint32_t command;
    void (*fail)(platform::HeadlessBackend&, TextScreen&);
    int kind;
  };
  for (const Case& c : std::vector<Case>{
           {"TextWithoutMemory", kCopyText,
            [](platform::HeadlessBackend&d, TextScreen&) { d.SetAllocationsFail(true); }, 1},
           {"TextClipboardClosed", kCopyText,
            [](platform::HeadlessBackend&d, TextScreen&) { d.SetClipboardOpenFails(true); }, 3},
           {"PictureClipboardClosed", kCopyPicture,
            [](platform::HeadlessBackend&d, TextScreen&) { d.SetClipboardOpenFails(true); }, 3},
           {"PictureCannotBeMade", kCopyPicture,
            [](platform::HeadlessBackend&d, TextScreen&) { d.SetSurfacesFail(true); }, 1},
           {"PictureWithoutSurface", kCopyPicture,
            [](platform::HeadlessBackend&, TextScreen&s) {
              platform::ThePlatform().Drawing().DestroySurface(s.surface);
              s.surface = 0;
            },
            2}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Write("kept");
    Command(kCopyText);
    c.fail(*display, Screen());
    Command(c.command);
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    const platform::MessageBoxRequest& box = display->MessageBoxes()[0];
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.text, SystemAlertText(AlertTable::B, c.kind));
    EXPECT_EQ(box.icon, platform::MessageIcon::Stop);
    EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(box.owner, window);                     // the active window
    EXPECT_EQ(display->ClipboardText(), "kept\r\n");  // the clipboard keeps what it had
    EXPECT_EQ(RowText(window, 0).substr(0, 5), "kept ");
  }
  EXPECT_EQ(SystemAlertText(AlertTable::B, 3),
            "\x83\x4e\x83\x8a\x83\x62\x83\x76\x83\x7b\x81\x5b\x83\x68\x82\xf0\x83\x49\x81\x5b\x83"
            "\x76\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1");
}

TEST_F(RenderingTest, TheCopyMessageIsSilent) {
  Write("abc");
  EXPECT_EQ(Platform().Messages().Send(window, platform::MessageKind::Copy), 1);
  EXPECT_EQ(display->ClipboardText(), "abc\r\n");
  display->SetClipboardOpenFails(true);
  EXPECT_EQ(Platform().Messages().Send(window, platform::MessageKind::Copy), 0);
  display->SetAllocationsFail(true);
  EXPECT_EQ(Platform().Messages().Send(window, platform::MessageKind::Copy), 0);
  EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(RenderingTest, TheSystemMenuHoldsTheCopySubmenu) {
  const platform::Menu& menu = Platform().Frame().SystemMenu(window);
  ASSERT_GE(menu.items.size(), 2u);
  const platform::MenuItem& separator = menu.items[menu.items.size() - 2];
  const platform::MenuItem& copy = menu.items.back();
  EXPECT_TRUE(separator.separator);
  EXPECT_EQ(separator.command, kCopyMenuSeparator);
  EXPECT_EQ(copy.command, kCopyMenu);
  EXPECT_EQ(copy.text, "\x83\x52\x83\x73\x81\x5b(&Y)");
  ASSERT_EQ(copy.submenu.size(), 2u);
  EXPECT_EQ(copy.submenu[0].command, kCopyText);
  EXPECT_EQ(copy.submenu[0].text, "\x83\x65\x83\x4c\x83\x58\x83\x67(&T)");
  EXPECT_EQ(copy.submenu[1].command, kCopyPicture);
  EXPECT_EQ(
      copy.submenu[1].text,
      "\x83\x65\x83\x4c\x83\x58\x83\x67/\x83\x4f\x83\x89\x83\x74\x83\x42\x83\x62\x83\x4e(&M)");
  Command(platform::kSysCommandClose);  // other commands keep their default processing
  EXPECT_FALSE(Platform().Windows().IsWindow(window));
}

TEST_F(RenderingTest, ALargerFontDrawsAtTheOldCellPositions) {
  Write("A");
  SetColor(10, kAttributeBrightReverse | kForcedReverseMark);
  Write("B");
  const platform::FontHandle wide = display->CreateFont({2, 1});
  Platform().Messages().Send(window, platform::MessageKind::SetFont, wide, 1);
  EXPECT_EQ(Platform().Messages().Send(window, platform::MessageKind::GetFont),
            static_cast<std::intptr_t>(wide));
  EXPECT_EQ(State().cellSize.width, 1);
  EXPECT_EQ(Shown(0, 0).byte, 'A');
  EXPECT_EQ(Shown(1, 0).byte, 'B');  // the second run starts at its own cell
  EXPECT_EQ(Shown(2, 0).byte, 'B');  // in the wider font
}

TEST_F(RenderingTest, OutputGoesOnWhileMinimisedAndShowsWhenRestored) {
  Platform().Windows().Show(window, platform::ShowState::Minimized);
  Pump();
  display->ResetCounts();
  Write("while away\r\n" + std::string(30 * 80, '.'));
  EXPECT_EQ(display->Counts().Total(), 0);
  EXPECT_EQ(RowText(window, 0).substr(0, 5), ".....");
  Platform().Windows().Show(window, platform::ShowState::Normal);
  Pump();
  ExpectWindowShowsModel();
}

TEST_F(RenderingTest, EraseFillsTheAreaToBePaintedWithTheBrush) {
  Scribble();
  const platform::Rect area{2, 2, 5, 4};
  Platform().Painting().Invalidate(window, &area, true);
  Platform().Messages().Send(window, platform::MessageKind::EraseBackground, window);
  EXPECT_EQ(Shown(2, 2).fill, Screen().backgroundBrush);
  EXPECT_EQ(Shown(5, 2).fill, (platform::Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace tavorix
