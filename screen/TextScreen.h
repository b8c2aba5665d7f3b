// The text screen of a window: its ScreenState, its TextBuffer, and what drawing it needs. Each
// window that shows a text screen holds one in its record (base/WindowRecord.h), reached from the
// window's handle and released with the window.
#pragma once

#include <memory>
#include <optional>

#include "platform/Platform.h"
#include "screen/ScreenCallbacks.h"
#include "screen/ScreenState.h"
#include "screen/TextBuffer.h"

namespace tavorix {

struct TextScreen {
  platform::WindowHandle window = 0;
  ScreenState state;
  std::unique_ptr<TextBuffer> buffer;   // from program start; none when it could not be made
  platform::FontHandle font = 0;        // the screen font, selected for every drawing of text
  platform::Rgb backgroundBrush;        // made with the state from the background colour value
  platform::SurfaceHandle surface = 0;  // the DrawingSurface under the text; 0: none
  ScreenCallbacks callbacks;            // who shows its changes: the rendering and the caret
};

// The window's text screen; nullptr when it has none (its state cannot be read).
TextScreen* FindTextScreen(platform::WindowHandle window);
ScreenState* FindScreenState(platform::WindowHandle window);
// A copy of all fields of the window's ScreenState.
std::optional<ScreenState> ReadScreenState(platform::WindowHandle window);

// Makes the window's text screen with its ScreenState, screen font and background brush, in the
// window's record (replacing one it had); called while the window is being created. False when
// the window has no record or there is no memory.
bool CreateScreenState(platform::WindowHandle window);
// Makes the TextBuffer of the window's text screen, every grid cell a blank. False when the window
// has no text screen or there is no memory.
bool CreateTextBuffer(platform::WindowHandle window);
// A TextBuffer for the grid of `state`, every grid cell a blank in its colour number and
// attribute; nullptr when there is no memory.
std::unique_ptr<TextBuffer> NewTextBuffer(const ScreenState& state);
// Makes the DrawingSurface, grid width × grid height pixels filled with the background brush.
// False when the window has no text screen or the surface cannot be made.
bool CreateDrawingSurface(platform::WindowHandle window);
// Releases everything the window's text screen holds, its DrawingSurface included; the record
// stays.
void ReleaseTextScreen(platform::WindowHandle window);

}  // namespace tavorix
