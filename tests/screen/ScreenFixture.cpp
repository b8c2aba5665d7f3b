#include "tests/screen/ScreenFixture.h"

#include "base/MainWindow.h"
#include "input/Caret.h"
#include "runtime/ConnectLayers.h"
#include "screen/CellDrawing.h"
#include "screen/ScreenRendering.h"

namespace tavorix {

std::intptr_t ScreenTestProcedure(platform::WindowHandle window, platform::MessageKind kind,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
  using platform::MessageKind;
  platform::Platform& platform = platform::ThePlatform();
  switch (kind) {
    case MessageKind::Create: return CreateScreenState(window) ? 0 : -1;
    case MessageKind::Destroy: ReleaseTextScreen(window); return 0;
    case MessageKind::Paint:
      if (!platform.IsMinimized(window)) PaintScreen(window);
      return 0;
    case MessageKind::EraseBackground: return HandleEraseBackground(window, wParam, lParam);
    case MessageKind::Size:
      return HandleSize(window, static_cast<platform::SizeKind>(wParam),
                        platform::LowWord(static_cast<std::uintptr_t>(lParam)),
                        platform::HighWord(static_cast<std::uintptr_t>(lParam)));
    case MessageKind::HScroll:
    case MessageKind::VScroll:
      return HandleScroll(window,
                          kind == MessageKind::VScroll ? platform::ScrollBar::Vertical
                                                       : platform::ScrollBar::Horizontal,
                          static_cast<platform::ScrollRequest>(platform::LowWord(wParam)),
                          static_cast<std::int16_t>(platform::HighWord(wParam)));
    case MessageKind::SetFont:
      return HandleSetFont(window, static_cast<platform::FontHandle>(wParam), lParam != 0);
    case MessageKind::GetFont: return HandleGetFont(window);
    case MessageKind::SysCommand: return HandleSysCommand(window, wParam, lParam);
    case MessageKind::Copy: return HandleCopy(window);
    case MessageKind::Activate:
      if (wParam != 0) SetActiveWindow(window);
      break;
    case MessageKind::SetFocus: HandleFocusGained(window); return 0;
    case MessageKind::KillFocus: HandleFocusLost(window); return 0;
    default: break;
  }
  return platform.DefaultProcedure(window, kind, wParam, lParam);
}

void ScreenFixture::SetUp() {
  TheErrorState() = {};
  ConnectLayers();
  auto backend = std::make_unique<platform::HeadlessBackend>();
  display = backend.get();
  display->SetSystemFontCell(FontCell());
  platform::InstallPlatform(std::make_unique<platform::Platform>(std::move(backend)));
  Platform().RegisterClass({"SCREENTEST", 0, ScreenTestProcedure, platform::Rgb{}});
  window = Platform().CreateWindow(
      "SCREENTEST",
      {"screen",
       platform::kStyleOverlappedWindow | platform::kStyleVScroll | platform::kStyleHScroll,
       nullptr});
  ASSERT_NE(window, 0u);
  Platform().MoveWindow(window, State().fullWindowRect, true);
  AddCopyMenu(window);
  Platform().ShowWindow(window, platform::ShowState::Normal);
  ASSERT_TRUE(CreateTextBuffer(window));
  ASSERT_TRUE(CreateDrawingSurface(window));
  Pump();
  display->ResetCounts();
}

void ScreenFixture::TearDown() {
  Platform().DestroyWindow(window);
  platform::RemovePlatform();
  SetMainWindow(0);
  SetActiveWindow(0);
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
