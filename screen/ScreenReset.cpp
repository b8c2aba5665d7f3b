/*
 * Assigns an empty value over the print statement's target, dropping whatever it held.
 */
#include "screen/ScreenReset.h"

#include "screen/PrintStatement.h"

namespace tavorix {

void ResetScreenRecords() {
  ThePrintTarget() = {};
}

}  // namespace tavorix
