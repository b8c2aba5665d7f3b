// Fuzzes the value of a text, the full-width form and the character and byte operations: none may
// crash, and every result must stay within the bounds of its operation. Inputs that raise a fault
// are fine as long as the fault is one the operation may raise.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "base/Fault.h"
#include "runtime/ProcessReset.h"
#include "text/CharacterRule.h"
#include "text/TextOperations.h"
#include "text/TextValue.h"
#include "text/ToFullWidth.h"

using namespace tavorix;

namespace {

// Calls abort instead of using assert, so the checks also work in builds with NDEBUG, and the
// fuzzer sees a crash and keeps the input.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Runs the call; a fault must carry one of the codes the operation may raise.
template <typename Call>
void Guarded(std::initializer_list<ErrorCode> allowed, Call&& call) {
  // A call that returns normally passes. A failed Require inside it aborts and throws nothing, so
  // it cannot be mistaken for an allowed fault; exceptions of other types are not caught here.
  try {
    call();
  } catch (const RuntimeFault& fault) {
    Require(std::find(allowed.begin(), allowed.end(), fault.code) != allowed.end());
    // Clears what the fault left behind, so the next check does not start with it.
    TheErrorState() = {};
  }
}

void CheckTextValue(const TextString& text) {
  Guarded({6}, [&] {
    const NumberValue number = TextValue(text);
    Require(std::isfinite(number.value));
    switch (number.kind) {
      case NumberKind::kInt16:
        // The bound is 32768, not 32767, because the lowest 16-bit value is -32768.
        Require(number.value == std::trunc(number.value) && std::fabs(number.value) <= 32768);
        break;
      case NumberKind::kInt32:
        Require(number.value == std::trunc(number.value) &&
                std::fabs(number.value) <= 2147483648.0);
        break;
      case NumberKind::kSingle:
        // The value must survive the trip through float: 0.5 does, but the double nearest 0.1 does
        // not and would need kDouble.
        Require(static_cast<double>(static_cast<float>(number.value)) == number.value);
        break;
      case NumberKind::kDouble: break;
    }
  });
}

void CheckFullWidth(const TextString& text) {
  const TextString wide = ToFullWidth(text);
  // Each input byte may become at most one two-byte character, so 3 bytes give at most 6. The
  // doubling is done in 64 bits so that it cannot overflow.
  Require(wide.Length() <= 2 * std::int64_t{text.Length()} && wide.Length() % 2 == 0);
  Require(CharLength(wide, 1) == 0);
  // The count may fall but not rise, which leaves room for two characters to join into one.
  Require(CharLength(wide, 0) <= CharLength(text, 0));
}

// Kind 0 counts all characters, 1 the single-byte ones and 2 the double-byte ones. One of each
// gives 2 characters and 1 + 2 * 1 = 3 bytes.
void CheckCounts(const TextString& text) {
  const std::int32_t characters = CharLength(text, 0);
  const std::int32_t singleByte = CharLength(text, 1);
  const std::int32_t doubleByte = CharLength(text, 2);
  Require(characters == singleByte + doubleByte);
  Require(singleByte + 2 * doubleByte == ByteLength(text));
}

void CheckSlices(const TextString& text, std::int32_t start, std::int32_t count) {
  Guarded({5}, [&] {
    const TextString part = CharMid(text, start, count);
    Require(CharLength(part, 0) <= count && part.Length() <= text.Length());
    // The slice must be an unbroken run of the text's own bytes.
    if (!part.Empty()) Require(text.View().find(part.View()) != std::string_view::npos);
  });
  Guarded({5}, [&] {
    const TextString part = ByteMid(text, start, count);
    // Bytes left from the one-based start: with length 5 and start 4 there are 2, so a count of 10
    // must give 2. A start of 9 gives -3, raised to 0. Extreme starts would overflow in 32 bits.
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{text.Length()} - start + 1);
    Require(part.Length() == std::min<std::int64_t>(count, left));
  });
  Guarded({5}, [&] { Require(ByteLeft(text, count).Length() == std::min(count, text.Length())); });
}

void CheckSearch(std::int32_t start, const TextString& searched, const TextString& sought) {
  Guarded({5}, [&] {
    const std::int32_t found = CharSearch(start, searched, sought);
    if (found == 0) return;
    // The answer counts characters from the beginning of the text, not from start, and 0 is kept
    // for not found.
    Require(found >= start && found <= CharLength(searched, 0));
    // The match begins where character `found` begins.
    const std::size_t at = SkipCharacters(searched.View(), 0, found - 1);
    Require(searched.View().substr(at, sought.View().size()) == sought.View());
  });
}

void CheckReplace(const TextString& variable, std::int32_t start, std::int32_t count,
                  const TextString& replacement) {
  TextString changed = variable;
  Guarded({5}, [&] { ByteReplace(changed, start, count, replacement); });
  // Stands outside Guarded because the length must hold after a fault too, not only after a
  // replacement.
  Require(changed.Length() == variable.Length());
}

void CheckJoinAndOrder(const TextString& first, const TextString& second) {
  Require(ConcatText(first, second).Length() == first.Length() + second.Length());
  const std::int32_t forward = CompareText(first, second);
  const std::int32_t backward = CompareText(second, first);
  // The result is 0 for equal texts and 1 or 2 for the two orders. Swapping the arguments must
  // swap 1 and 2, so unequal texts add up to 3.
  Require(forward >= 0 && forward <= 2 && (forward == 0 ? backward == 0 : forward + backward == 3));
  Require((forward == 0) == (first == second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The fuzzer runs many inputs in one process, so state from the previous one is dropped first to
  // keep each result repeatable.
  ResetProcess();
  FuzzedDataProvider input(data, size);
  // Small positions and counts are the interesting ones; now and then any 32-bit value.
  const auto number = [&input] {
    return input.ConsumeBool() ? input.ConsumeIntegral<std::int32_t>()
                               : input.ConsumeIntegralInRange<std::int32_t>(-2, 40);
  };
  const std::int32_t start = number();
  const std::int32_t count = number();
  const TextString first(input.ConsumeRandomLengthString());
  // Takes whatever is left, so it has to come after the other draws.
  const TextString second(input.ConsumeRemainingBytesAsString());

  for (const TextString* text : {&first, &second}) {
    CheckTextValue(*text);
    CheckFullWidth(*text);
    CheckCounts(*text);
    CheckSlices(*text, start, count);
  }
  // Tries kinds beyond 0, 1 and 2; the count is ignored and only the fault code matters.
  Guarded({5}, [&] { CharLength(first, static_cast<std::int16_t>(count)); });
  CheckSearch(start, first, second);
  // A piece of at most 3 bytes is likelier to be found than a whole text, and it may end in the
  // middle of a double-byte character.
  CheckSearch(start, second, ByteLeft(first, 3));
  CheckReplace(first, start, count, second);
  CheckJoinAndOrder(first, second);
  return 0;
}
