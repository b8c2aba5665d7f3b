// The fortune program: asks for the two names, shows the pyramid of digit rows and the pair's love
// success rate, and waits for a key.
#pragma once

#include "base/ModuleRecord.h"

namespace tavorix {

// The record of the program's source module; break and error reports show its name.
const ModuleRecord& FortuneModule();

// Runs the program's statements once. Returns after the final key; an empty name ends the program
// through EndProgram and does not return.
void RunFortune();

}  // namespace tavorix
