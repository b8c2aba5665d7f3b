#include "tests/screen/ScreenFixture.h"

#include "screen/CellDrawing.h"

namespace tavorix {

std::intptr_t (*screenTestRouting)(platform::WindowHandle, platform::MessageKind, std::uintptr_t,
                                   std::intptr_t, bool& handled) = nullptr;

std::intptr_t ScreenTestProcedure(platform::WindowHandle window, platform::MessageKind kind,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
  switch (kind) {
    case platform::MessageKind::Create: return CreateScreenState(window) ? 0 : -1;
    case platform::MessageKind::Destroy: ReleaseTextScreen(window); return 0;
    default: break;
  }
  if (screenTestRouting != nullptr) {
    bool handled = false;
    const std::intptr_t result = screenTestRouting(window, kind, wParam, lParam, handled);
    if (handled) return result;
  }
  return platform::ThePlatform().DefaultProcedure(window, kind, wParam, lParam);
}

void ScreenFixture::SetUp() {
  TheErrorState() = {};
  auto backend = std::make_unique<platform::HeadlessBackend>();
  display = backend.get();
  platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
  Platform().RegisterClass({"SCREENTEST", 0, ScreenTestProcedure, platform::Rgb{}});
  window = Platform().CreateWindow(
      "SCREENTEST",
      {"screen",
       platform::kStyleOverlappedWindow | platform::kStyleVScroll | platform::kStyleHScroll,
       nullptr});
  ASSERT_NE(window, 0u);
  Platform().ShowWindow(window, platform::ShowState::Normal);
  ASSERT_TRUE(CreateTextBuffer(window));
  ASSERT_TRUE(CreateDrawingSurface(window));
  Pump();
  display->ResetCounts();
}

void ScreenFixture::TearDown() {
  Platform().DestroyWindow(window);
  platform::RemovePlatform();
  screenTestRouting = nullptr;
}

void ScreenFixture::Pump() {
  platform::Message m;
  while (Platform().PeekMessage(m, true) && m.kind != platform::MessageKind::Quit) {
    Platform().DispatchMessage(m);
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
      const std::int32_t x = origin.x + column, y = origin.y + row;
      if (!display->WindowPixels(window)->Contains(x, y)) continue;
      const ScreenCell cell = CellAt(window, column, row);
      const CellLook look = CellColors(cell.color, cell.attribute);
      const platform::Pixel& pixel = Shown(x, y);
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      ASSERT_EQ(pixel.byte, cell.byte);
      if (look.reversed) {
        ASSERT_EQ(pixel.fill, state.foregroundPalette[look.index]);
        ASSERT_EQ(pixel.glyph, state.backgroundPalette[state.background]);
      } else {
        ASSERT_EQ(pixel.fill, Screen().backgroundBrush);
        if (cell.byte != kBlank) {
          ASSERT_EQ(pixel.glyph, state.foregroundPalette[look.index]);
        }
      }
    }
  }
}

}  // namespace tavorix
