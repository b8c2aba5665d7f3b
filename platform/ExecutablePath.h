// How the running process was started: its executable's full path, its command line and its
// console. One implementation per operating system (posix/ExecutablePath.cpp: the link the kernel
// keeps for the process).
#pragma once

#include <string>
#include <vector>

namespace tavorix::platform {

// In the locale's character set, however long; empty when it cannot be found.
std::string ExecutablePath();

// The arguments after the program's name, as paths take them: on Windows from the system's wide
// command line in UTF-8 (the narrow `argv` is in the ANSI code page, which loses every character
// outside it, the Japanese of a folder's name on a Western system); elsewhere `argv` as it is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Whether the process has a console window of its own, made for it alone and closed when it
// ends (a console program started by a double-click on Windows), whose keyboard is its standard
// input. Never elsewhere.
bool ConsoleIsItsOwn();

}  // namespace tavorix::platform
