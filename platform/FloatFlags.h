// The status flags of the arithmetic units, read without a call: the program's checks read them
// after its arithmetic, and the backends read them around the system's or a toolkit's code that
// runs on the program's thread.
#pragma once

#include <cfenv>

namespace tavorix::platform {

// The status flags that are set (FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INEXACT).
inline int RaisedFloatFlags() {
#if defined(__x86_64__) && defined(__GNUC__)
  // The x87 unit (the extended arithmetic) and the SSE unit keep their flags in the same bits.
  unsigned short x87 = 0;
  unsigned int sse = 0;
  __asm__ volatile("fnstsw %0" : "=am"(x87) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(sse) : : "memory");
  return static_cast<int>((x87 | sse) & FE_ALL_EXCEPT);
#else
  return std::fetestexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace tavorix::platform
