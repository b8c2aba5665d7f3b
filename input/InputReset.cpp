#include "input/InputReset.h"

#include "input/InputMethodLink.h"
#include "input/LineInput.h"

namespace tavorix {

void ResetInputRecords() {
  TheInputMethodLink() = {};
  TheLineInputRequest() = {};
}

}  // namespace tavorix
