// The hexadecimal digits of a 32-bit integer.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

// 1 to 8 upper-case digits of the value taken as unsigned, without leading zeros: 255 gives FF,
// -1 gives FFFFFFFF.
TextString HexDigits(std::int32_t value);

}  // namespace tavorix
