// The two command lines that ask the program about itself instead of running it: "--help" and
// "--version", each alone. Every other command line is the program's command-line tail.
#pragma once

#include <optional>

namespace tavorix {

// When the command line is one of the two, writes the answer to standard output and gives the
// exit status (0, or 1 when it could not be written); otherwise nothing, and nothing is written.
std::optional<int> AnswerAboutOption(int argc, const char* const* argv);

}  // namespace tavorix
