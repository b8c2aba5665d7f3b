#include "text/TextString.h"

#include <new>

#include "runtime/Fault.h"

namespace tavorix {

TextString::TextString(std::string_view bytes) {
  try {
    bytes_.assign(bytes);
  } catch (const std::bad_alloc&) {
    RaiseError(7);
  }
}

}  // namespace tavorix
