/*
 * Gives each screen test a new headless display, opens the main form on it and compares what the
 * window shows with the cell model. SetUp must have run first, because the other methods work
 * through the display and window it fills in. The display is owned by the installed platform and
 * only borrowed here. Tests change the screen through the model or SetColor, and the checks then
 * read the pixels back.
 */
#include "tests/screen/ScreenFixture.h"

#include "base/MainWindow.h"
#include "screen/CellDrawing.h"
#include "screen/ScreenRendering.h"
#include "tests/support/MainFormWindow.h"

namespace tavorix {

void ScreenFixture::SetUp() {
  ProcessTest::SetUp();
  auto backend = std::make_unique<platform::HeadlessBackend>();
  display = backend.get();
  // Set before the form opens, which measures its grid in this cell.
  display->SetSystemFontCell(FontCell());
  platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
  window = OpenMainForm();
  ASSERT_NE(window, 0u);
  display->ResetCounts();
}

void ScreenFixture::Pump() {
  platform::Message m;
  // A quit message is taken off the queue and ends the loop without being dispatched.
  while (Platform().Messages().Peek(m, true) && m.kind != platform::MessageKind::Quit) {
    Platform().Messages().Dispatch(m);
  }
}

std::string ScreenFixture::ShownRow(std::int32_t row) const {
  return display->WindowPixels(window)->RowBytes(row).substr(0, kColumns);
}

const platform::Pixel& ScreenFixture::Shown(std::int32_t x, std::int32_t y) const {
  return display->WindowPixels(window)->At(x, y);
}

void ScreenFixture::SetColor(ColorIndex foreground, std::int32_t attribute) {
  State().foreground = foreground;
  State().attribute = attribute;
}

void ScreenFixture::ExpectWindowShowsModel() {
  const ScreenState& state = State();
  const platform::Point origin = WindowGridOrigin(state);
  for (std::int32_t row = 0; row < state.rows; ++row) {
    for (std::int32_t column = 0; column < state.columns; ++column) {
      const std::int32_t x = origin.x + column * state.cellSize.width;
      const std::int32_t y = origin.y + row * state.cellSize.height;
      if (!display->WindowPixels(window)->Contains(x, y)) continue;
      const ScreenCell cell = CellAt(window, column, row);
      const CellLook look = CellColors(cell.color, cell.attribute);
      const platform::Pixel& pixel = Shown(x, y);
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      ASSERT_EQ(pixel.byte, cell.byte);
      if (look.reversed) {
        ASSERT_EQ(pixel.fill, state.foregroundPalette[look.index]);
        // Glyphs of a reversed cell take the screen's current background colour; the cell itself
        // stores none.
        ASSERT_EQ(pixel.glyph, state.backgroundPalette[state.background]);
      } else {
        ASSERT_EQ(pixel.fill, Screen().backgroundBrush);
        // A blank draws no glyph, so only its fill is checked.
        if (cell.byte != kBlank) {
          ASSERT_EQ(pixel.glyph, state.foregroundPalette[look.index]);
        }
      }
    }
  }
}

}  // namespace tavorix
