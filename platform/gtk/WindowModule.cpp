// The desktop-window backend as a module of its own, which the program loads only when it opens
// a window (platform/choice): a run in a terminal or from a pipe never maps the toolkit and the
// libraries under it. The one name the module gives is its entry.
#include <exception>
#include <string>

#include "platform/gtk/GtkBackend.h"

extern "C" __attribute__((visibility("default"))) tavorix::platform::Backend*
Tavorix4CreateWindowBackend(const char* programClass, std::size_t length, std::string* failure) {
  // Nothing thrown here crosses into the program, which may have a C++ runtime of its own.
  try {
    return tavorix::platform::CreateGtkBackend({programClass, length}, *failure).release();
  } catch (const std::exception& exception) {
    *failure = exception.what();
  } catch (...) {
    *failure = "the window could not be made";
  }
  return nullptr;
}
