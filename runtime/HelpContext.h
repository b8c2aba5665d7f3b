// The help topic of an error code: the code itself, except that the codes 1000 to 1019 have
// topics of their own at 100000 to 100019.
#pragma once

#include <cstdint>

#include "base/Fault.h"

namespace tavorix {

constexpr std::uint32_t HelpContext(ErrorCode code) {
  return code >= 1000 && code <= 1019 ? code + 99000u : code;
}

}  // namespace tavorix
