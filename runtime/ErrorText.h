// The explanation of an error code, asked of the error-text library beside the program.
#pragma once

#include <cstdint>

#include "base/Fault.h"

namespace tavorix {

// The library's name for the function that gives an explanation.
constexpr char kErrorTextFunction[] = "$QvGetErrMsg";

// True when the error-text library placed an explanation of `code`, zero-terminated, into the
// `size` bytes at `buffer`. The library is loaded for this one call and unloaded again; without
// it (setting, file or function missing) or without a text for the code, the result is false.
bool FetchErrorText(ErrorCode code, char* buffer, std::uint16_t size);

}  // namespace tavorix
