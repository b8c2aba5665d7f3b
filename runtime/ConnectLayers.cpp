#include "runtime/ConnectLayers.h"

#include "base/Break.h"
#include "input/Caret.h"
#include "runtime/ErrorReport.h"
#include "screen/ImmediateDrawing.h"

namespace tavorix {

void ConnectLayers() {
  TheBreakHooks().showBreakPause = [] { PauseForKey(true); };
}

void ConnectTextScreen(TextScreen& screen) {
  ConnectImmediateDrawing(screen.callbacks);
  ConnectCaret(screen.callbacks);
}

}  // namespace tavorix
