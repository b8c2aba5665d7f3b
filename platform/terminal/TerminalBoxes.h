// The boxes the terminal draws over the window: message boxes and help topics as framed dialogs,
// and the system menu. Each is laid out as a canvas of cells in code page 932 with its place, its
// frame in pieces of FramePieces.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/terminal/CellCanvas.h"

namespace tavorix::platform::terminal {

struct Overlay {
  CellCanvas cells;
  Point origin;
};

struct Dialog {
  std::string title;               // code page 932
  std::vector<std::string> lines;  // wrapped to the box
  MessageIcon icon = MessageIcon::None;
  std::vector<std::string> buttons;
  int selected = 0;
  int firstLine = 0;  // the first line shown, when not all fit
};

// Splits code page 932 text at its line ends and wraps the lines at `width` columns, keeping
// double-byte characters whole; empty lines at the start and end are left out.
std::vector<std::string> WrapText(std::string_view text, std::int32_t width);

// A dialog whose text is wrapped to fit a screen of `screen` cells.
Dialog MakeDialog(std::string_view title, std::string_view text, MessageIcon icon,
                  std::vector<std::string> buttons, Size screen);
// The button of the dialog drawn at that cell of the screen, if one is.
std::optional<int> DialogButtonAt(const Dialog& dialog, Size screen, Point cell);
// How many of the dialog's lines the screen has room for.
int VisibleLines(const Dialog& dialog, Size screen);
// The dialog centred on the screen, its frame pieces `frameColumns` wide (GlyphTable).
Overlay DrawDialog(const Dialog& dialog, Size screen, int frameColumns);

// A menu item's text as shown, without its mnemonic marks ("&C" shows as "C").
std::string MenuLabel(std::string_view text);
// The key that chooses the item, in lower case; 0 when it has none.
char MenuMnemonic(std::string_view text);
// A menu with its top-left corner at `at` (moved to stay on the screen); `grayed` says which
// items cannot be chosen.
Overlay DrawMenu(const std::vector<MenuItem>& items, const std::vector<bool>& grayed, int selected,
                 Point at, Size screen, int frameColumns);
// The item of a menu drawn as `menu` at that cell of the screen: its index, or -1 for a cell of
// the menu that is no item (its frame or a separator); nothing outside the menu.
std::optional<int> MenuItemAt(const std::vector<MenuItem>& items, const Overlay& menu, Point cell);

}  // namespace tavorix::platform::terminal
