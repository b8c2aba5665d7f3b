// What standard input of the process is on Windows, for the choice of the backend.
#pragma once

namespace tavorix::platform::win32 {

// True when standard input is a pipe or a file, as in `printf ... | Tavorix4.exe`: the program
// then runs headless. A console, the null device, or no standard input at all (a program started
// from the desktop) is not redirected: the program opens its window. The C library's isatty
// cannot tell, since it takes every character device, the null device too, for a terminal.
bool StandardInputIsRedirected();

}  // namespace tavorix::platform::win32
