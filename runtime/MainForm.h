// The main form: the program's one window of class "Q7R2CLASS", and its window procedure, which
// makes the window's record (base/WindowRecord.h) on creation, releases it on destruction and
// hands most messages to the part of the system that owns them.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace tavorix {

inline constexpr char kMainClassName[] = "Q7R2CLASS";
inline constexpr char kMainFormName[] = "MainForm";
inline constexpr std::uint32_t kMainFormStyle =
    platform::kStyleOverlappedWindow | platform::kStyleVScroll | platform::kStyleHScroll;

// How the creation of the main form failed; only the kind is read (3: the window was not made).
struct CreationFailure {
  std::uint32_t set = 0;
  std::uint32_t detail = 0;
  std::uint16_t kind = 0;
  std::uint32_t extra = 0;
};

// The alert of table A that tells a failed creation of that kind.
int CreationFailureAlert(std::uint16_t kind);

bool RegisterMainClass();
// Creates the main form, moves it to 0,0 at the size that shows the whole grid, adds the copy
// menu and makes it the MainWindow. 0 on failure, with the failure recorded.
platform::WindowHandle CreateMainForm(CreationFailure& failure);
// Shows the main form in the start-up show state (hidden when the options say so) and paints it.
void ShowMainForm(platform::WindowHandle window, platform::ShowState show);

// The class's window procedure. Elsewhere it is exported from the executable under its published
// name; on Windows that name belongs to the procedure that the class is registered with there,
// which hands the system's messages to this one (platform/win32/).
#ifdef _WIN32
std::intptr_t MainWindowProc(platform::WindowHandle window, platform::MessageKind kind,
                             std::uintptr_t wParam, std::intptr_t lParam);
#else
std::intptr_t MainWindowProc(platform::WindowHandle window, platform::MessageKind kind,
                             std::uintptr_t wParam,
                             std::intptr_t lParam) __asm__("\"$QvMainWndProc\"");
#endif

}  // namespace tavorix
