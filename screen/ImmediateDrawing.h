// Showing a change of the text screen in its window at once, while a statement runs: the cells'
// area is restored from the DrawingSurface and the cells are drawn over it as painting would.
// Nothing is drawn while the window is minimised.
#pragma once

#include "screen/ScreenCallbacks.h"

namespace tavorix {

// Fills in the cells' entries of a text screen's callbacks: every damaged area is drawn at once,
// and a scroll of the ScrollRegion moves the shown rows and has the window paint what was waiting
// to be painted, before the write goes on.
void ConnectImmediateDrawing(ScreenCallbacks& callbacks);

}  // namespace tavorix
