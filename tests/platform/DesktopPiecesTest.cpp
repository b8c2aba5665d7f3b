// The desktop backend's pieces that need no display: what a key of the keyboard means, menu texts
// with their mnemonics, the text of the clipboard and of message boxes, and the canvas whose rows
// turn in a ring when the grid scrolls.
#include <glib.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Utf8ToCp932.h"
#include "platform/gtk/DesktopClipboard.h"
#include "platform/gtk/DesktopDialogs.h"
#include "platform/gtk/EventPump.h"
#include "platform/gtk/KeyTranslation.h"
#include "platform/gtk/NearestPosition.h"
#include "platform/gtk/RingCanvas.h"
#include "platform/gtk/SystemMenuPopup.h"
#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {
namespace {

std::string Sjis(std::string_view utf8) {
  return Utf8ToCp932(utf8).value();
}

TEST(KeyTranslationTest, KeysBecomeTheirVirtualKeysAndTheCharactersTheyType) {
  struct Case {
    const char* what;
    std::uint32_t keysym, unicode;
    KeyModifiers modifiers;
    std::uint16_t virtualKey;
    bool system;
    int control;  // -1: none
    std::uint32_t text;
  };
  const Case cases[] = {
      {"a", 'a', 'a', {}, 'A', false, -1, 'a'},
      {"Shift+A", 'A', 'A', {true, false, false}, 'A', false, -1, 'A'},
      {"Ctrl+C is the break", 'c', 'c', {false, true, false}, 'C', false, 3, 0},
      {"Ctrl+Shift+C too", 'C', 'C', {true, true, false}, 'C', false, 3, 0},
      {"Ctrl+Break", 0xFF6B, 0, {false, true, false}, 0x03, false, 3, 0},
      {"Ctrl+X", 'x', 'x', {false, true, false}, 'X', false, 24, 0},
      {"Ctrl+@", '@', '@', {false, true, false}, 0, false, 0, 0},
      {"Return", 0xFF0D, '\r', {}, 0x0D, false, 13, 0},
      {"keypad Enter", 0xFF8D, '\r', {}, 0x0D, false, 13, 0},
      {"BackSpace", 0xFF08, 8, {}, 0x08, false, 8, 0},
      {"Escape", 0xFF1B, 27, {}, 0x1B, false, 27, 0},
      {"Delete types no DEL", 0xFFFF, 0x7F, {}, 0x2E, false, -1, 0},
      {"Home", 0xFF50, 0, {}, 0x24, false, -1, 0},
      {"keypad Home without Num Lock", 0xFF95, 0, {}, 0x24, false, -1, 0},
      {"keypad 5 without Num Lock is Clear", 0xFF9D, 0, {}, 0x0C, false, -1, 0},
      {"Left", 0xFF51, 0, {}, 0x25, false, -1, 0},
      {"Insert", 0xFF63, 0, {}, 0x2D, false, -1, 0},
      {"Shift", 0xFFE1, 0, {}, 0x10, false, -1, 0},
      {"F1", 0xFFBE, 0, {}, 0x70, false, -1, 0},
      {"F10 is a system key", 0xFFC7, 0, {}, 0x79, true, -1, 0},
      {"F12", 0xFFC9, 0, {}, 0x7B, false, -1, 0},
      {"Alt is a system key", 0xFFE9, 0, {}, 0x12, true, -1, 0},
      {"Alt+Space types nothing", ' ', ' ', {false, false, true}, 0x20, true, -1, 0},
      {"a half-width kana", 0x4B1, 0xFF71, {}, 0, false, -1, 0xFF71},
      {"a hiragana", 0x100305F, 0x305F, {}, 0, false, -1, 0x305F},
  };
  for (const Case& c : cases) {
    const TranslatedKey key = TranslateKey(c.keysym, c.unicode, c.modifiers);
    EXPECT_EQ(key.virtualKey, c.virtualKey) << c.what;
    EXPECT_EQ(key.system, c.system) << c.what;
    EXPECT_EQ(key.control ? int{*key.control} : -1, c.control) << c.what;
    EXPECT_EQ(key.text, c.text) << c.what;
  }
}

TEST(SystemMenuPopupTest, MnemonicsAreMarkedTheToolkitsWay) {
  EXPECT_EQ(MnemonicLabel("コピー(&Y)"), "コピー(_Y)");
  EXPECT_EQ(MnemonicLabel("テキスト/グラフィック(&M)"), "テキスト/グラフィック(_M)");
  EXPECT_EQ(MnemonicLabel("A && B"), "A & B");
  EXPECT_EQ(MnemonicLabel("snake_case(&S)"), "snake__case(_S)");
  EXPECT_EQ(MnemonicLabel("plain"), "plain");
}

TEST(DesktopTextTest, ClipboardTextIsUtf8WithLineFeedsUpToItsEnd) {
  TextConversion conversion;
  EXPECT_EQ(ClipboardUtf8(Sjis("たろう\r\nはなこ\r\n"), conversion), "たろう\nはなこ\n");
  // A lone carriage return is kept, the text ends at its zero, a byte with no Unicode form becomes
  // the replacement character.
  EXPECT_EQ(ClipboardUtf8(std::string("a\rb\r\n\0tail", 10), conversion), "a\rb\n");
  EXPECT_EQ(ClipboardUtf8("x\xA0y", conversion), "x\uFFFDy");
  EXPECT_EQ(ClipboardUtf8("", conversion), "");
}

TEST(DesktopTextTest, MessageBoxTextHasLineFeedsAndNoEmptyLinesAround) {
  TextConversion conversion;
  EXPECT_EQ(BoxText(Sjis("\r\nTavorix4.tvx [32行]:エラー[82]\n説明\r\n"), conversion),
            "Tavorix4.tvx [32行]:エラー[82]\n説明");
  EXPECT_EQ(BoxText("\r\n\r\n", conversion), "");
}

TEST(DesktopTextTest, CharactersConvertBothWaysOrNotAtAll) {
  TextConversion conversion;
  EXPECT_EQ(conversion.CharacterToCp932("あ"), Sjis("あ"));
  EXPECT_EQ(conversion.CharacterToCp932("ｱ"), "\xB1");
  EXPECT_EQ(conversion.CharacterToCp932("€"), std::nullopt);  // no code page 932 form
  EXPECT_EQ(conversion.CharacterToUtf8(Sjis("あ")), "あ");
  EXPECT_EQ(conversion.CharacterToUtf8("\xFD"), std::nullopt);
}

// A canvas whose rows hold their own number (in the first pixel of each device row), to follow
// them through moves.
class RingCanvasTest : public testing::Test {
 protected:
  static constexpr Size kSize{4, 6};

  void SetUp() override {
    ASSERT_TRUE(canvas_.Resize(kSize, 1));
    for (int row = 0; row < kSize.height; ++row) Paint(row, 100 + row);
  }
  // Writes `value` into the first pixel of area row `row`, as a drawing does.
  void Paint(int row, std::uint32_t value) {
    RingCanvas::Band bands[2];
    ASSERT_EQ(canvas_.Bands({0, row, 1, row + 1}, bands), 1);
    canvas_.Inked({0, row + bands[0].shift, 1, row + bands[0].shift + 1});
    At(row + bands[0].shift) = value;
  }
  std::uint32_t Row(int row) {
    RingCanvas::Band bands[2];
    EXPECT_EQ(canvas_.Bands({0, row, 1, row + 1}, bands), 1);
    return At(row + bands[0].shift);
  }
  std::vector<std::uint32_t> Rows() {
    std::vector<std::uint32_t> rows;
    for (int row = 0; row < kSize.height; ++row) rows.push_back(Row(row));
    return rows;
  }
  std::uint32_t& At(int imageRow) {
    unsigned char* data = cairo_image_surface_get_data(canvas_.Image());
    const int stride = cairo_image_surface_get_stride(canvas_.Image());
    return *reinterpret_cast<std::uint32_t*>(data + imageRow * stride);
  }

  RingCanvas canvas_;
};

TEST_F(RingCanvasTest, MovingTheWholeAreaTurnsTheRingAndKeepsWhatTheUncoveredRowsShowed) {
  canvas_.Move({0, 0, kSize.width, kSize.height}, 0, -2);
  EXPECT_EQ(Rows(), (std::vector<std::uint32_t>{102, 103, 104, 105, 104, 105}));
  // A rectangle across the seam lies in the image as two bands, which together are the area.
  RingCanvas::Band bands[2];
  ASSERT_EQ(canvas_.Bands({0, 0, kSize.width, kSize.height}, bands), 2);
  EXPECT_EQ(bands[0].part.Height() + bands[1].part.Height(), kSize.height);
  canvas_.Move({0, 0, kSize.width, kSize.height}, 0, 3);
  EXPECT_EQ(Rows(), (std::vector<std::uint32_t>{102, 103, 104, 102, 103, 104}));
}

TEST_F(RingCanvasTest, OtherMovesAndANewSizeKeepTheAreasPixelsWhereTheyBelong) {
  canvas_.Move({0, 0, kSize.width, kSize.height}, 0, -4);
  // Part of the area only: the ring is turned straight and the pixels moved.
  canvas_.Move({0, 2, kSize.width, kSize.height}, 0, -1);
  EXPECT_EQ(Rows(), (std::vector<std::uint32_t>{104, 105, 103, 104, 105, 105}));
  ASSERT_TRUE(canvas_.Resize({kSize.width, 3}, 1));
  EXPECT_EQ(canvas_.GetSize(), (Size{kSize.width, 3}));
  std::vector<std::uint32_t> kept;
  for (int row = 0; row < 3; ++row) kept.push_back(Row(row));
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{104, 105, 103}));
}

TEST(RingCanvasBlackTest, AFillInBlackWritesOnlyWhereTheCanvasWasDrawnIn) {
  RingCanvas canvas;
  ASSERT_TRUE(canvas.Resize({8, 8}, 1));
  // New: black all over.
  EXPECT_TRUE(canvas.Blacken({0, 0, 8, 8}).IsEmpty());
  canvas.Inked({2, 2, 4, 4});
  canvas.Inked({5, 1, 6, 2});
  EXPECT_EQ(canvas.Blacken({0, 3, 8, 8}), (Rect{2, 3, 6, 4}));
  // A fill that covered only part of the drawing leaves the rest to a later one.
  EXPECT_EQ(canvas.Blacken({0, 0, 8, 8}), (Rect{2, 1, 6, 4}));
  EXPECT_TRUE(canvas.Blacken({0, 0, 8, 8}).IsEmpty());
  // A move may carry drawn pixels anywhere.
  canvas.Inked({0, 0, 1, 1});
  canvas.Move({0, 0, 8, 8}, 0, -1);
  EXPECT_EQ(canvas.Blacken({0, 0, 8, 8}), (Rect{0, 0, 8, 8}));
}

// What the toolkit works out while it runs sets floating-point flags of its own (on a virtual
// display its reading of a pointer motion divides by zero).
gboolean ComputeLikeTheToolkit(gpointer ran) {
  volatile double zero = 0;
  volatile double large = DBL_MAX;
  volatile double results[] = {zero / zero, 1 / zero, large * 2};
  (void)results;
  *static_cast<bool*>(ran) = true;
  return G_SOURCE_REMOVE;
}

TEST(EventPumpTest, TheToolkitsFloatingPointFlagsNeverReachTheProgram) {
  const std::pair<const char*, void (*)(EventPump&)> looks[] = {
      {"polled", [](EventPump& pump) { pump.PollEvents(); }},
      {"waited for", [](EventPump& pump) { pump.WaitEvents(platform::Deadline::After(20)); }},
  };
  for (const auto& [what, look] : looks) {
    SCOPED_TRACE(what);
    EventPump pump;
    bool ran = false;
    g_idle_add(ComputeLikeTheToolkit, &ran);
    std::feclearexcept(FE_ALL_EXCEPT);
    // A flag of the program's own arithmetic waits for the program's next check.
    std::feraiseexcept(FE_DIVBYZERO);
    look(pump);
    ASSERT_TRUE(ran);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

// A scroll bar's position rounds as the C library's lround does, halves away from zero, with the
// values next to the halves and the ends of the range.
TEST(NearestPositionTest, RoundsAsTheLibraryDoesHalvesAwayFromZero) {
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           1.5,
                           -1.5,
                           2.5,
                           -2.5,
                           std::nextafter(0.5, 0.0),
                           std::nextafter(-0.5, 0.0),
                           std::nextafter(2.5, 3.0),
                           0.49999999999999994,
                           4503599627370495.5,
                           -4503599627370495.5,
                           12345.678,
                           -98765.4321,
                           2147483647.0,
                           2147483646.5,
                           -2147483648.0,
                           -2147483647.5};
  for (const double value : values) {
    EXPECT_EQ(NearestPosition(value), std::clamp<long>(std::lround(value), INT32_MIN, INT32_MAX))
        << value;
  }
  EXPECT_EQ(NearestPosition(1e300), INT32_MAX);
  EXPECT_EQ(NearestPosition(-1e300), INT32_MIN);
  EXPECT_EQ(NearestPosition(std::nan("")), 0);
}

}  // namespace
}  // namespace tavorix::platform::desktop
