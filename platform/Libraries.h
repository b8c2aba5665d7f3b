// Loading a library of the system's kind and looking up its functions by name. One implementation
// per operating system (posix/Libraries.cpp: the dynamic linker).
#pragma once

#include <string>

namespace tavorix::platform {

using LibraryHandle = void*;  // nullptr: not loaded

// `path` is a file name in the locale's character set; nullptr when it cannot be loaded. The file
// comes from outside the program: only a regular file that holds all that its headers describe
// is given to the system's loader, so a damaged copy fails here instead of killing the process.
// With `reason`, says there in a few English words why it failed.
LibraryHandle LoadLibrary(const std::string& path, std::string* reason = nullptr);
// nullptr when the library is not loaded or has no function of that name: a name that the library
// exports for data, or that only a library it uses defines, is no function of it.
void* FindFunction(LibraryHandle library, const char* name, std::string* reason = nullptr);
void FreeLibrary(LibraryHandle library);

}  // namespace tavorix::platform
