// Every error code that the system raises: each must have an explanation and a help topic.
#pragma once

#include <array>
#include <cstdint>

namespace tavorix::testing {

constexpr std::array<std::uint16_t, 11> kRaisedErrorCodes = {5,  6,  7,    11,   15,  27,
                                                             82, 89, 1000, 1002, 1006};

}  // namespace tavorix::testing
