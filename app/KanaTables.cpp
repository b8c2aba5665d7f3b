/*
 * Joins the two halves on the first call and returns that same text from then on.
 */
#include "app/KanaTables.h"

#include "text/TextOperations.h"

namespace tavorix {

const TextString& KanaColumnTable() {
  static const TextString table = ConcatText(TextString(texts::kKanaColumnTableFirst),
                                             TextString(texts::kKanaColumnTableSecond));
  return table;
}

}  // namespace tavorix
