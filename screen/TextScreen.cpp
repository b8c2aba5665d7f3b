/*
 * Creates, finds and releases the text screen that a window's record owns. CreateScreenState comes
 * first and needs an existing record; CreateTextBuffer and CreateDrawingSurface then take the
 * grid's size from the state it filled, and give false without it. Each builds its new part
 * completely before replacing the old one, so a failure leaves the window with what it had.
 */
#include "screen/TextScreen.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/WindowRecord.h"

namespace tavorix {

namespace {

// Releases the text screen with the window's record: the drawing surface goes with it.
void DeleteTextScreen(TextScreen* screen) {
  // Surface 0 means none was created. Without a platform there is nothing to destroy the surface
  // with, and only the memory is released.
  if (screen->surface != 0 && platform::HasPlatform()) {
    platform::ThePlatform().Drawing().DestroySurface(screen->surface);
  }
  delete screen;
}

Palette NearestColors(const Palette& palette) {
  Palette nearest;
  std::transform(palette.begin(), palette.end(), nearest.begin(), [](platform::Rgb color) {
    return platform::ThePlatform().Drawing().NearestColor(color);
  });
  return nearest;
}

}  // namespace

// The record keeps ownership: the pointer is good only until the screen is released or replaced.
TextScreen* FindTextScreen(platform::WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  return record != nullptr ? record->screen.get() : nullptr;
}

ScreenState* FindScreenState(platform::WindowHandle window) {
  TextScreen* screen = FindTextScreen(window);
  return screen ? &screen->state : nullptr;
}

// Gives a copy, which later changes to the screen do not touch.
std::optional<ScreenState> ReadScreenState(platform::WindowHandle window) {
  const ScreenState* state = FindScreenState(window);
  if (state == nullptr) return std::nullopt;
  return *state;
}

bool CreateScreenState(platform::WindowHandle window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return false;
  // The nothrow form turns lack of memory into a null pointer, and so into false. The deleter is
  // attached from the start.
  WindowPart<TextScreen> screen(new (std::nothrow) TextScreen, &DeleteTextScreen);
  if (!screen) return false;
  platform::Platform& platform = platform::ThePlatform();
  screen->window = window;
  ScreenState& state = screen->state;
  screen->font = platform.Drawing().SystemFixedFont();
  // One character is enough to measure the cell, since all characters of a fixed font are equally
  // wide.
  const platform::Size dot = platform.Drawing().TextExtent(screen->font, ".");
  state.cellSize = {dot.width, dot.height};
  state.gridWidth = state.columns * state.cellSize.width;
  state.gridHeight = state.rows * state.cellSize.height;
  const platform::Rect full = platform.Windows().AdjustWindowRect(
      {0, 0, state.gridWidth, state.gridHeight}, platform.Windows().GetStyle(window));
  // The adjusted rectangle can begin left of and above 0,0 because of the frame; only its size is
  // kept.
  state.fullWindowRect = {0, 0, full.Width(), full.Height()};
  state.foregroundPalette = NearestColors(kForegroundPalette);
  state.backgroundPalette = NearestColors(kBackgroundPalette);
  // Colour 7 with the bright attribute gives index 15, matching the state's initial foreground and
  // attribute.
  state.glyphColor = state.foregroundPalette[CellColors(7, kAttributeBright).index];
  state.backgroundColorValue = state.backgroundPalette[0];
  state.thirdColorValue = state.backgroundPalette[15];
  screen->backgroundBrush = state.backgroundColorValue;
  // An earlier screen of this window is deleted here, together with its buffer and surface.
  record->screen = std::move(screen);
  return true;
}

std::unique_ptr<TextBuffer> NewTextBuffer(const ScreenState& state) {
  std::unique_ptr<TextBuffer> buffer;
  try {
    buffer = std::make_unique<TextBuffer>(state.rows);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (std::int32_t i = 0; i < buffer->RowCount(); ++i) {
    TextRow& row = buffer->Row(i);
    // Only the grid's columns are filled: with 80 columns, cells 80 to 131 stay zero. The classes
    // also stay zero, which is ByteClass::Single.
    std::fill_n(row.bytes.begin(), state.columns, kBlank);
    std::fill_n(row.colors.begin(), state.columns, static_cast<std::uint8_t>(state.foreground));
    std::fill_n(row.attributes.begin(), state.columns,
                static_cast<std::uint8_t>(state.attribute & kAttributeBits));
  }
  return buffer;
}

bool CreateTextBuffer(platform::WindowHandle window) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) return false;
  std::unique_ptr<TextBuffer> buffer = NewTextBuffer(screen->state);
  if (!buffer) return false;
  screen->buffer = std::move(buffer);
  return true;
}

bool CreateDrawingSurface(platform::WindowHandle window) {
  TextScreen* screen = FindTextScreen(window);
  if (screen == nullptr) return false;
  platform::Platform& platform = platform::ThePlatform();
  const ScreenState& state = screen->state;
  const platform::SurfaceHandle surface =
      platform.Drawing().CreateSurface({state.gridWidth, state.gridHeight});
  if (surface == 0) return false;
  // Filled before it is stored, so the screen's surface starts out as plain background.
  platform.Drawing().FillRect({platform::Canvas::Kind::Surface, surface},
                              {0, 0, state.gridWidth, state.gridHeight}, screen->backgroundBrush);
  // The old surface goes only once its successor exists.
  if (screen->surface != 0) platform.Drawing().DestroySurface(screen->surface);
  screen->surface = surface;
  return true;
}

void ReleaseTextScreen(platform::WindowHandle window) {
  // The reset runs DeleteTextScreen, which also destroys the surface; a window without a record is
  // left alone.
  if (WindowRecord* record = FindWindowRecord(window)) record->screen.reset();
}

}  // namespace tavorix
