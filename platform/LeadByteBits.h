// Which of sixteen bytes are lead bytes of code page 932, as the bits of one number: where the
// processor compares sixteen bytes at once, in one comparison.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Cp932.h"

namespace tavorix::platform {

// Bit i set where byte i of the sixteen bytes from `bytes` (all readable) is a lead byte.
inline std::uint32_t LeadByteBits(const std::uint8_t* bytes) {
#if defined(__SSE2__)
  const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // As IsLeadByte: below 0x3C after the xor with 0x20 and the subtraction of 0xA1, compared as
  // signed bytes with their top bits flipped.
  const __m128i moved = _mm_sub_epi8(_mm_xor_si128(sixteen, _mm_set1_epi8(0x20)),
                                     _mm_set1_epi8(static_cast<char>(0xA1)));
  const __m128i below = _mm_cmplt_epi8(_mm_xor_si128(moved, _mm_set1_epi8(static_cast<char>(0x80))),
                                       _mm_set1_epi8(static_cast<char>(0x3C ^ 0x80)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(below));
#else
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(IsLeadByte(bytes[i])) << i;
  return bits;
#endif
}

}  // namespace tavorix::platform
