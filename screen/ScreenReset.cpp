#include "screen/ScreenReset.h"

#include "screen/CaretHooks.h"
#include "screen/PrintStatement.h"

namespace tavorix {

void ResetScreenRecords() {
  ThePrintTarget() = {};
  TheCaretHooks() = {};
}

}  // namespace tavorix
