#include "runtime/ConnectLayers.h"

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
}

}  // namespace tavorix
