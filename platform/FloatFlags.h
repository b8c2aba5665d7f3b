// The status of the arithmetic units, read and written without a call: the program's checks read
// the flags after its arithmetic, and the backends read them around the system's or a toolkit's
// code that runs on the program's thread. On x86-64 the units' own status and control words are
// used directly (the program needs no mathematics library for them); elsewhere the C library's
// functions.
#pragma once

#include <cfenv>

namespace tavorix::platform {

#if defined(__x86_64__) && defined(__GNUC__)
namespace detail {

// The x87 unit's environment as fnstenv stores it and fldenv loads it (32-bit protected mode
// layout, 28 bytes): control word, status word, tag word, then where the last instruction and its
// operand were.
struct X87Environment {
  unsigned short control;
  unsigned short unused1;
  unsigned short status;
  unsigned short unused2;
  unsigned short tags;
  unsigned short unused3;
  unsigned int instructionOffset;
  unsigned short instructionSelector;
  unsigned short opcode;  // 11 bits
  unsigned int operandOffset;
  unsigned short operandSelector;
  unsigned short unused4;
};
static_assert(sizeof(X87Environment) == 28);

// The flags in the SSE unit's control and status register (MXCSR) and in the x87 status word sit in
// the same bits; the masks of the exceptions sit 7 bits higher in MXCSR.
inline constexpr unsigned int kFlagBits = FE_ALL_EXCEPT;
inline constexpr unsigned int kRoundingBits = 0x0C00;     // x87 control word: rounding control
inline constexpr unsigned int kPrecisionBits = 0x0300;    // x87 control word: 64-bit mantissa
inline constexpr unsigned int kSseRoundingBits = 0x6000;  // MXCSR: rounding control
inline constexpr unsigned int kSseFlushBits = 0x8040;     // MXCSR: flush to zero, denormals as zero

}  // namespace detail
#endif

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

// Clears the status flags `flags` in both units and leaves every other flag, mask and mode as it
// is.
inline void ClearFloatFlags(int flags) {
#if defined(__x86_64__) && defined(__GNUC__)
  const unsigned int clear = static_cast<unsigned int>(flags) & detail::kFlagBits;
  detail::X87Environment x87{};
  // fnstenv also masks the x87 exceptions; fldenv puts the stored control word back.
  __asm__ volatile("fnstenv %0" : "=m"(x87) : : "memory");
  x87.status = static_cast<unsigned short>(x87.status & ~clear);
  __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
  unsigned int sse = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(sse) : : "memory");
  sse &= ~clear;
  __asm__ volatile("ldmxcsr %0" : : "m"(sse) : "memory");
#else
  std::feclearexcept(flags);
#endif
}

// Puts both units back in the state a process starts with: all exceptions masked, all flags clear,
// rounding to nearest, the x87 unit with its 64-bit mantissa, no flushing of tiny values to zero.
inline void ResetFloatEnvironment() {
#if defined(__x86_64__) && defined(__GNUC__)
  detail::X87Environment x87{};
  unsigned int sse = 0;
  __asm__ volatile("fnstenv %0" : "=m"(x87) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(sse) : : "memory");
  x87.control = static_cast<unsigned short>(
      ((x87.control | detail::kFlagBits | detail::kPrecisionBits) & ~detail::kRoundingBits));
  x87.status = static_cast<unsigned short>(x87.status & ~detail::kFlagBits);
  x87.instructionOffset = 0;
  x87.instructionSelector = 0;
  x87.opcode = static_cast<unsigned short>(x87.opcode & ~0x07FFu);
  x87.operandOffset = 0;
  x87.operandSelector = 0;
  sse = (sse & ~(detail::kFlagBits | detail::kSseRoundingBits | detail::kSseFlushBits)) |
        (detail::kFlagBits << 7);
  __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
  __asm__ volatile("ldmxcsr %0" : : "m"(sse) : "memory");
#else
  std::fesetenv(FE_DFL_ENV);
#endif
}

// The whole state of both units (flags, masks, rounding, precision), kept to be put back.
struct FloatEnvironment {
#if defined(__x86_64__) && defined(__GNUC__)
  detail::X87Environment x87;
  unsigned int sse;
#else
  std::fenv_t saved;
#endif
};

inline FloatEnvironment SaveFloatEnvironment() {
  FloatEnvironment environment{};
#if defined(__x86_64__) && defined(__GNUC__)
  // fnstenv masks the x87 exceptions: fldenv puts the stored control word back at once.
  __asm__ volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment.x87) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(environment.sse) : : "memory");
#else
  std::fegetenv(&environment.saved);
#endif
  return environment;
}

// Puts back what SaveFloatEnvironment kept: the x87 unit's masks, rounding, precision and flags and
// where its last instruction was, and the SSE unit's whole register.
inline void RestoreFloatEnvironment(const FloatEnvironment& environment) {
#if defined(__x86_64__) && defined(__GNUC__)
  constexpr unsigned int kControlBits =
      detail::kFlagBits | detail::kRoundingBits | detail::kPrecisionBits;
  const detail::X87Environment& saved = environment.x87;
  detail::X87Environment x87{};
  __asm__ volatile("fnstenv %0" : "=m"(x87) : : "memory");
  x87.control =
      static_cast<unsigned short>((x87.control & ~kControlBits) | (saved.control & kControlBits));
  x87.status = static_cast<unsigned short>((x87.status & ~detail::kFlagBits) |
                                           (saved.status & detail::kFlagBits));
  x87.instructionOffset = saved.instructionOffset;
  x87.instructionSelector = saved.instructionSelector;
  x87.opcode = static_cast<unsigned short>((x87.opcode & ~0x07FFu) | (saved.opcode & 0x07FFu));
  x87.operandOffset = saved.operandOffset;
  x87.operandSelector = saved.operandSelector;
  __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
  __asm__ volatile("ldmxcsr %0" : : "m"(environment.sse) : "memory");
#else
  std::fesetenv(&environment.saved);
#endif
}

}  // namespace tavorix::platform
