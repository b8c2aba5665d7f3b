#include "runtime/ErrorText.h"

#include <cstring>
#include <string>

#include "platform/Libraries.h"
#include "runtime/ComponentDirectory.h"

namespace tavorix {
namespace {

// The library's function: its own instance handle, the code, the buffer and its size; non-zero
// when it placed a text.
using ErrorTextFunction = std::int32_t (*)(void* instance, std::uint32_t code, char* buffer,
                                           std::uint32_t size);

}  // namespace

bool FetchErrorText(ErrorCode code, char* buffer, std::uint16_t size) {
  const std::optional<std::string> path = ComponentPath(kErrorTextLibraryFile);
  if (!path) return false;
  const platform::LibraryHandle library = platform::LoadLibrary(*path);
  if (library == nullptr) return false;
  bool placed = false;
  if (const auto function = reinterpret_cast<ErrorTextFunction>(
          platform::FindFunction(library, kErrorTextFunction))) {
    // The library is outside the system: a text it did not terminate within the buffer counts
    // as none, so no reader runs past the buffer.
    placed =
        function(library, code, buffer, size) != 0 && std::memchr(buffer, '\0', size) != nullptr;
  }
  platform::FreeLibrary(library);
  return placed;
}

}  // namespace tavorix
