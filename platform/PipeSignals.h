// The signals that end a pipe run: SIGINT is the break, as Ctrl+C typed at the keyboard; SIGTERM
// and SIGHUP leave as a user closing the window does. Either way the run ends through the program
// and its screen is written. A second of these signals ends the process at once, by the signal's
// own default action. One implementation per operating system (posix/PipeSignals.cpp: sigaction
// and a pipe that wakes the wait for standard input).
#pragma once

namespace tavorix::platform {

// Installs the handlers; only the program's own pipe runs call it.
void CatchPipeSignals();
// Readable once a signal has come; -1 before CatchPipeSignals or where the system has none (a wait
// for standard input watches it beside the input).
int PipeSignalDescriptor();
// The signal that came and was not taken yet, or 0; taking it empties the descriptor.
int TakePipeSignal();
// SIGTERM or SIGHUP when one of them ended the run, else 0.
int EndingPipeSignal();

}  // namespace tavorix::platform
