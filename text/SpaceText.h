// A run of half-width spaces.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

// `count` bytes 0x20; raises 5 for a negative count.
TextString SpaceText(std::int32_t count);

}  // namespace tavorix
