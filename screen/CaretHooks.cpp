/*
 * Holds the process's one set of caret hooks, made at first use.
 */
#include "screen/CaretHooks.h"

namespace tavorix {

CaretHooks& TheCaretHooks() {
  static CaretHooks hooks;
  return hooks;
}

}  // namespace tavorix
