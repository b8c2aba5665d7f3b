// A faulty error-text library: it claims a text but fills the whole buffer without a zero.
#include <cstdint>
#include <cstring>

extern "C" __attribute__((visibility("default"))) std::int32_t UnterminatedText(
    void* instance, std::uint32_t code, char* buffer, std::uint32_t size) __asm__("$QvGetErrMsg");

std::int32_t UnterminatedText(void*, std::uint32_t, char* buffer, std::uint32_t size) {
  std::memset(buffer, 'x', size);
  return 1;
}
