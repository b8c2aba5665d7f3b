// Loading a library and looking up its functions, over the dynamic linker.
#include <dlfcn.h>

#include "platform/Libraries.h"

namespace tavorix::platform {

LibraryHandle LoadLibrary(const std::string& path) {
  // Local binding keeps the library's names from standing in for the program's own.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindFunction(LibraryHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  return dlsym(library, name);
}

void FreeLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace tavorix::platform
