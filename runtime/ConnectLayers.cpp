#include "runtime/ConnectLayers.h"

#include "base/Break.h"
#include "input/Caret.h"
#include "runtime/ErrorReport.h"
#include "screen/CaretHooks.h"

namespace tavorix {

void ConnectLayers() {
  TheBreakHooks().showBreakPause = [] { PauseForKey(true); };
  TheCaretHooks().refreshCaret = RefreshCaret;
}

}  // namespace tavorix
