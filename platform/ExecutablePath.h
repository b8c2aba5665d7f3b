// The running executable's full path. One implementation per operating system
// (posix/ExecutablePath.cpp: the link the kernel keeps for the process).
#pragma once

#include <string>

namespace tavorix::platform {

// In the locale's character set, however long; empty when it cannot be found.
std::string ExecutablePath();

}  // namespace tavorix::platform
