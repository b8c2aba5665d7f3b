// Where a lower layer lets a higher one act, it offers a small table of hooks; start-up fills them
// all in here, before the main form is made: the break's report and pause (base, filled by the
// runtime) and the caret that screen writes hide and show (screen, filled with the input layer's
// caret).
#pragma once

namespace tavorix {

void ConnectLayers();

}  // namespace tavorix
