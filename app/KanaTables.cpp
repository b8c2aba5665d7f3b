#include "app/KanaTables.h"

#include "text/TextOperations.h"

namespace tavorix {

const TextString& KanaColumnTable() {
  static const TextString table =
      ConcatText(TextString(kKanaColumnTableFirst), TextString(kKanaColumnTableSecond));
  return table;
}

}  // namespace tavorix
