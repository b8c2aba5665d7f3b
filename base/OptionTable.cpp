/*
 * Fills the option table by named index; words not set here stay 0 from the array's own
 * initialiser.
 */
#include "base/OptionTable.h"

namespace tavorix {

OptionTable BuildOptions() {
  OptionTable table;
  table.words[OptionTable::kClearLineKey] = 1;
  table.words[OptionTable::kStartHidden] = 0;
  table.words[OptionTable::kNoDrawingSurface] = 0;
  table.pumpInterval = 10;
  return table;
}

OptionTable& TheOptionTable() {
  static OptionTable table = BuildOptions();
  return table;
}

}  // namespace tavorix
