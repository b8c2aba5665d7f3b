// The desktop-window backend: each window of the window system is a GTK 3 window on the desktop,
// drawn in a fixed font cell by cell, typed into through the desktop's input method.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace tavorix::platform {

// Opens the desktop's display for a program whose windows the desktop knows by `programClass`
// (X11's WM_CLASS, the application id); nullptr when the display cannot be opened, with `failure`
// saying why in a few words.
std::unique_ptr<Backend> CreateGtkBackend(std::string_view programClass, std::string& failure);

// The backend's module (WindowModule.cpp), and its entry: CreateGtkBackend with the program's
// class as pointer and length; the caller owns the backend returned.
inline constexpr char kWindowModuleFile[] = "tavorix4-window.so";
inline constexpr char kWindowModuleEntry[] = "Tavorix4CreateWindowBackend";
using WindowModuleEntry = Backend* (*)(const char* programClass, std::size_t length,
                                       std::string* failure);

}  // namespace tavorix::platform
