/*
 * Makes a counted text of spaces, written straight into the new text's buffer; a count of 0 gives
 * an empty text without error.
 */
#include "text/SpaceText.h"

#include <cstring>

#include "base/Fault.h"

namespace tavorix {

TextString SpaceText(std::int32_t count) {
  if (count < 0) {
    RaiseError(5);
    return {};
  }
  return TextString::Make(count, [count](std::uint8_t* out) {
    std::memset(out, ' ', static_cast<std::size_t>(count));
    return count;
  });
}

}  // namespace tavorix
