// The process-wide records of the text layer, back to their state before start-up.
#pragma once

namespace tavorix {

// The text storage: no area and no limit. The bytes of texts still alive stay counted; they are
// given back when those texts go.
void ResetTextRecords();

}  // namespace tavorix
