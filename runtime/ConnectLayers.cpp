#include "runtime/ConnectLayers.h"

#include <utility>

#include "base/Break.h"
#include "input/Caret.h"
#include "platform/Platform.h"
#include "runtime/ErrorReport.h"
#include "runtime/ScreenTranscript.h"
#include "screen/ImmediateDrawing.h"

namespace tavorix {

void ConnectLayers() {
  TheBreakHooks().showBreakPause = [] { PauseForKey(true); };
}

void ConnectTextScreen(TextScreen& screen) {
  // Where nothing drawn is seen, the writes are not drawn either; painting still is.
  if (platform::ThePlatform().Drawing().Seen()) ConnectImmediateDrawing(screen.callbacks);
  ConnectCaret(screen.callbacks);
  ConnectScreenTranscript(screen.callbacks);
  // The update's drawing, which the window system may gather, is on the screen when it ends:
  // model and window never differ for longer than one write. A display that shows each drawing
  // call at once has nothing to put on the screen then.
  if (!platform::ThePlatform().Drawing().GathersDrawing()) return;
  auto caret = std::move(screen.callbacks.moveCursor);
  screen.callbacks.moveCursor = [caret = std::move(caret)](const TextScreen& changed,
                                                           CellPosition to, CellPosition from) {
    if (caret) caret(changed, to, from);
    platform::ThePlatform().Drawing().Flush();
  };
}

}  // namespace tavorix
