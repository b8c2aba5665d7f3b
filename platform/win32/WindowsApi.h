// The Windows API for the files of this folder, the only ones that use it. Its headers name many
// functions by macros (LoadLibrary, MessageBox, DrawText, ...) that would rename the platform's
// own functions of the same names, so those macros are taken back here; the API's functions are
// called by their wide-character names (LoadLibraryExW, MessageBoxW, ...), and the functions that
// share a name with a member of the backend (::ShowWindow, ::FillRect, ...) with their scope.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef CreateFont
#undef DrawText
#undef GetClassName
#undef LoadLibrary
#undef MessageBox
#undef RegisterClass
