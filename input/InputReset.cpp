/*
 * Overwrites the input layer's static records in place, so references to them stay valid.
 */
#include "input/InputReset.h"

#include "input/InputMethodLink.h"
#include "input/KeyBuffer.h"
#include "input/LineInput.h"

namespace tavorix {

void ResetInputRecords() {
  TheInputMethodLink() = {};
  TheLineInputRequest() = {};
  ResetIdlePolls();
}

}  // namespace tavorix
