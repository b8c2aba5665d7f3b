// Loading a library of the system's kind and looking up its functions by name. One implementation
// per operating system (posix/Libraries.cpp: the dynamic linker).
#pragma once

#include <string>

namespace tavorix::platform {

using LibraryHandle = void*;  // nullptr: not loaded

// `path` is a file name in the locale's character set; nullptr when it cannot be loaded.
LibraryHandle LoadLibrary(const std::string& path);
// nullptr when the library is not loaded or has no function of that name.
void* FindFunction(LibraryHandle library, const char* name);
void FreeLibrary(LibraryHandle library);

}  // namespace tavorix::platform
