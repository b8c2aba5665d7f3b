// The text screen in its window: painting, the background, size changes and the view over the
// grid, the screen font, and copying the grid to the clipboard from the system menu. Each message
// handler gives the message's result and does the default processing itself where it applies.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace tavorix {

// Command numbers of the copy entries in the system menu.
inline constexpr std::uint32_t kCopyMenuSeparator = 100;
inline constexpr std::uint32_t kCopyMenu = 102;
inline constexpr std::uint32_t kCopyText = 103;
inline constexpr std::uint32_t kCopyPicture = 104;

// Adds a separator and the copy submenu to the window's system menu.
void AddCopyMenu(platform::WindowHandle window);

// Paint: the DrawingSurface, then every row from the view's first as runs of equal colour number
// and attribute, then the caret; clears the ScrolledFlag.
void PaintScreen(platform::WindowHandle window);
// Invalidates the whole window and repaints it at once.
void RepaintScreen(platform::WindowHandle window);
// EraseBackground: fills the area to be painted with the background brush; 1.
std::intptr_t HandleEraseBackground(platform::WindowHandle window, std::uintptr_t wParam,
                                    std::intptr_t lParam);
// Size: keeps the client rectangle, the view origin within the grid and the scroll bars; 0.
std::intptr_t HandleSize(platform::WindowHandle window, platform::SizeKind kind, std::int32_t width,
                         std::int32_t height);
// HScroll, VScroll: moves the view over the grid; 0.
std::intptr_t HandleScroll(platform::WindowHandle window, platform::ScrollBar bar,
                           platform::ScrollRequest request, std::int32_t position);
// SetFont: the screen font, at the cells' old positions; GetFont: the screen font.
std::intptr_t HandleSetFont(platform::WindowHandle window, platform::FontHandle font, bool redraw);
std::intptr_t HandleGetFont(platform::WindowHandle window);
// SysCommand: the copy commands; every other command gets the default processing.
std::intptr_t HandleSysCommand(platform::WindowHandle window, std::uintptr_t command,
                               std::intptr_t lParam);
// Copy: the grid as text, without any message to the user; 1 when the clipboard got it.
std::intptr_t HandleCopy(platform::WindowHandle window);

// The grid as text: each row that is not all blanks up to its last non-blank byte, with a line
// end; a cell that holds byte 0 counts as a blank.
std::string ScreenText(platform::WindowHandle window);
// The copy commands; failures are told with the alerts of table B.
void CopyScreenText(platform::WindowHandle window);
void CopyScreenPicture(platform::WindowHandle window);

}  // namespace tavorix
