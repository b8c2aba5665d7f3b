#include "platform/FloatFlags.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace tavorix::platform {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)

// The units' words that the program's arithmetic depends on: the x87 control word, the x87 flags
// and the SSE unit's control and status register.
struct UnitWords {
  unsigned short control;
  unsigned short flags;
  unsigned int sse;
  bool operator==(const UnitWords&) const = default;
};

UnitWords ReadWords() {
  UnitWords words{};
  unsigned short status = 0;
  __asm__ volatile("fnstcw %0" : "=m"(words.control) : : "memory");
  __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(words.sse) : : "memory");
  words.flags = static_cast<unsigned short>(status & FE_ALL_EXCEPT);
  return words;
}

// Puts both units in a state: the x87 control word's rounding and precision, flags of each unit,
// and the SSE unit's rounding and flush bits. Every exception stays masked.
void SetWords(unsigned short rounding, unsigned short precision, int x87Flags, int sseFlags,
              unsigned int sseExtra) {
  detail::X87Environment x87{};
  __asm__ volatile("fnstenv %0" : "=m"(x87) : : "memory");
  x87.control = static_cast<unsigned short>((x87.control & ~0x0F00u) | rounding | precision | 0x3F);
  x87.status = static_cast<unsigned short>((x87.status & ~0x3Fu) | x87Flags);
  __asm__ volatile("fldenv %0" : : "m"(x87) : "memory");
  const unsigned int sse = 0x1F80u | (static_cast<unsigned int>(rounding) << 3) | sseExtra |
                           static_cast<unsigned int>(sseFlags);
  __asm__ volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}

struct UnitState {
  unsigned short rounding;
  unsigned short precision;
  int x87Flags;
  int sseFlags;
  unsigned int sseExtra;
};

constexpr UnitState kStates[] = {
    {0x0000, 0x0300, 0, 0, 0},
    {0x0C00, 0x0300, FE_INEXACT, FE_DIVBYZERO | FE_INVALID, 0},
    {0x0400, 0x0200, FE_OVERFLOW | FE_UNDERFLOW, FE_INEXACT, 0x8040},
    {0x0800, 0x0000, FE_ALL_EXCEPT, FE_ALL_EXCEPT, 0x8000},
    {0x0000, 0x0300, FE_INVALID, 0, 0x0040},
};

// The units end exactly as the C library's own calls leave them, from every state.
TEST(FloatFlagsTest, ClearAndResetLeaveTheUnitsAsTheLibraryDoes) {
  const int clears[] = {FE_ALL_EXCEPT, FE_INEXACT, FE_INVALID | FE_OVERFLOW, FE_DIVBYZERO, 0};
  for (const UnitState& s : kStates) {
    for (const int clear : clears) {
      SetWords(s.rounding, s.precision, s.x87Flags, s.sseFlags, s.sseExtra);
      std::feclearexcept(clear);
      const UnitWords library = ReadWords();
      SetWords(s.rounding, s.precision, s.x87Flags, s.sseFlags, s.sseExtra);
      ClearFloatFlags(clear);
      const UnitWords own = ReadWords();
      EXPECT_EQ(own, library) << "rounding " << s.rounding << " clear " << clear;
    }
    SetWords(s.rounding, s.precision, s.x87Flags, s.sseFlags, s.sseExtra);
    EXPECT_EQ(RaisedFloatFlags(), (s.x87Flags | s.sseFlags) & FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
    UnitWords library = ReadWords();
#ifdef _WIN32
    // The Windows C runtime resets only the x87 unit; the SSE unit goes back to its start-up
    // state too (all masked, flags clear, to nearest), as the C library of the other systems does.
    library.sse = 0x1F80;
#endif
    SetWords(s.rounding, s.precision, s.x87Flags, s.sseFlags, s.sseExtra);
    ResetFloatEnvironment();
    const UnitWords own = ReadWords();
    EXPECT_EQ(own, library) << "rounding " << s.rounding;
    EXPECT_EQ(RaisedFloatFlags(), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  }
  std::fesetenv(FE_DFL_ENV);
}

// What is saved is put back from any other state, as the C library's own pair of calls does.
TEST(FloatFlagsTest, ASavedEnvironmentIsPutBackAsTheLibraryDoes) {
  for (const UnitState& from : kStates) {
    for (const UnitState& to : kStates) {
      SetWords(from.rounding, from.precision, from.x87Flags, from.sseFlags, from.sseExtra);
      std::fenv_t saved{};
      std::fegetenv(&saved);
      SetWords(to.rounding, to.precision, to.x87Flags, to.sseFlags, to.sseExtra);
      std::fesetenv(&saved);
      [[maybe_unused]] const UnitWords library = ReadWords();
      SetWords(from.rounding, from.precision, from.x87Flags, from.sseFlags, from.sseExtra);
      const UnitWords before = ReadWords();
      const FloatEnvironment environment = SaveFloatEnvironment();
      EXPECT_EQ(ReadWords(), before);  // saving changes nothing
      SetWords(to.rounding, to.precision, to.x87Flags, to.sseFlags, to.sseExtra);
      RestoreFloatEnvironment(environment);
      const UnitWords own = ReadWords();
#ifndef _WIN32
      // (The Windows C runtime's pair keeps only the x87 unit.)
      EXPECT_EQ(own, library) << "from rounding " << from.rounding << " to " << to.rounding;
#endif
      EXPECT_EQ(own, before);
    }
  }
  std::fesetenv(FE_DFL_ENV);
}

#endif

// The flags set by arithmetic are seen and cleared one by one, the others kept.
TEST(FloatFlagsTest, ArithmeticFlagsAreSeenAndClearedSelectively) {
  ResetFloatEnvironment();
  volatile long double zero = 0.0L;
  volatile long double one = 1.0L;
  volatile double big = 1e308;
  volatile long double quotient = one / zero;  // x87: division by zero
  volatile double product = big * big;         // SSE: overflow and inexact
  static_cast<void>(quotient);
  static_cast<void>(product);
  EXPECT_EQ(RaisedFloatFlags(), FE_DIVBYZERO | FE_OVERFLOW | FE_INEXACT);
  ClearFloatFlags(FE_OVERFLOW);
  EXPECT_EQ(RaisedFloatFlags(), FE_DIVBYZERO | FE_INEXACT);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO | FE_INEXACT);
  ClearFloatFlags(FE_ALL_EXCEPT);
  EXPECT_EQ(RaisedFloatFlags(), 0);
  volatile long double invalid = zero / zero;
  static_cast<void>(invalid);
  EXPECT_EQ(RaisedFloatFlags(), FE_INVALID);
  ResetFloatEnvironment();
  EXPECT_EQ(RaisedFloatFlags(), 0);
}

}  // namespace
}  // namespace tavorix::platform
