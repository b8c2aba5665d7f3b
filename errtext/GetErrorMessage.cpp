// The error-text library: an explanation in code page 932 for every error code the system raises.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

struct ErrorMessage {
  std::uint32_t code;
  std::string_view text;
};

constexpr ErrorMessage kMessages[] = {
#include "ErrorMessages.inc"
};

}  // namespace

// Places the explanation of `code`, zero-terminated, into the `size` bytes at `buffer` and returns
// non-zero. An unknown code, or a buffer too small for the whole text and its zero, gives 0 and
// leaves the buffer as it was. The instance handle is the caller's handle of this library.
#ifdef _WIN32
#define TAVORIX4_EXPORTED __declspec(dllexport)
#else
#define TAVORIX4_EXPORTED __attribute__((visibility("default")))
#endif
extern "C" TAVORIX4_EXPORTED std::int32_t QvGetErrMsg(void* instance, std::uint32_t code,
                                                      char* buffer,
                                                      std::uint32_t size) __asm__("$QvGetErrMsg");

std::int32_t QvGetErrMsg(void* /*instance*/, std::uint32_t code, char* buffer, std::uint32_t size) {
  if (buffer == nullptr) return 0;
  for (const ErrorMessage& message : kMessages) {
    if (message.code != code) continue;
    if (message.text.size() >= size) return 0;
    std::memcpy(buffer, message.text.data(), message.text.size());
    buffer[message.text.size()] = '\0';
    return 1;
  }
  return 0;
}
