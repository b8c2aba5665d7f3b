/*
 * Runs iconv over text of any length through a small fixed buffer and owns the handle it needs.
 * Convert stops at the first sequence it cannot take and leaves the input there; the code page 932
 * loop relies on that, putting a substitute for the character at the front and resuming behind it.
 */
#include "platform/terminal/CharsetConverter.h"

#include <cerrno>
#include <utility>

#include "platform/terminal/Cell.h"

namespace tavorix::platform::terminal {

CharsetConverter::CharsetConverter(const char* to, const char* from)
    : handle_(iconv_open(to, from)) {}

CharsetConverter::~CharsetConverter() {
  if (IsOpen()) iconv_close(handle_);
}

// The source is left closed, so its destructor does not close the handle again.
CharsetConverter::CharsetConverter(CharsetConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)) {}

CharsetConverter& CharsetConverter::operator=(CharsetConverter&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) iconv_close(handle_);
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

int CharsetConverter::Convert(std::string_view& in, std::string& out) {
  if (!IsOpen()) return EILSEQ;
  char buffer[256];
  while (!in.empty()) {
    char* source = const_cast<char*>(in.data());
    std::size_t sourceLeft = in.size();
    char* target = buffer;
    std::size_t targetLeft = sizeof buffer;
    const std::size_t result = iconv(handle_, &source, &sourceLeft, &target, &targetLeft);
    const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    in.remove_prefix(in.size() - sourceLeft);
    // E2BIG only means that the 256 bytes are full: what was converted is already appended, and
    // the loop goes on with the rest.
    if (error != 0 && error != E2BIG) return error;
  }
  return 0;
}

void CharsetConverter::Reset() {
  if (IsOpen()) iconv(handle_, nullptr, nullptr, nullptr, nullptr);
}

std::string ConvertCodePage932Text(CharsetConverter& converter, std::string_view in,
                                   std::string_view substitute) {
  std::string out;
  converter.Reset();
  while (!in.empty()) {
    if (converter.Convert(in, out) == 0) break;
    // An unconvertible or cut-off character: skip it whole and go on.
    const bool lead = in.size() >= 2 && IsLeadByte(static_cast<std::uint8_t>(in[0]));
    // A double-byte character is skipped as two bytes but gets one substitute; a lead byte that
    // ends the text is skipped alone.
    in.remove_prefix(lead ? 2 : 1);
    out.append(substitute);
    converter.Reset();
  }
  return out;
}

}  // namespace tavorix::platform::terminal
