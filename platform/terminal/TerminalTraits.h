// What the environment says about the terminal the program runs in.
#pragma once

#include <string>

#include "platform/terminal/TerminalColor.h"

namespace tavorix::platform::terminal {

struct TerminalTraits {
  std::string codeset;  // its character set, as the C library names it
  ColorDepth depth = ColorDepth::Palette16;
  bool linuxConsole = false;  // no alternate screen, window title or clipboard sequences
};

TerminalTraits DetectTerminalTraits();

}  // namespace tavorix::platform::terminal
