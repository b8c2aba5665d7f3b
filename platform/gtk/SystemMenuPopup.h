// The window's system menu as a GTK menu: its items and submenus with their mnemonics (the
// underlined letter chooses an item of the open menu), gray where they cannot be chosen.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/WindowFrame.h"

namespace tavorix::platform::desktop {

class TextConversion;

// A menu text with its mnemonic marked the toolkit's way: "コピー(&Y)" becomes "コピー(_Y)", "&&"
// an "&", and an underscore of the text stays one.
std::string MnemonicLabel(std::string_view utf8);

// A new popup menu of `menu`'s items; `grayed` says which cannot be chosen and `chosen` gets the
// command of the item chosen. The menu destroys itself once it has been closed.
GtkWidget* NewSystemMenu(const Menu& menu, TextConversion& conversion,
                         const std::function<bool(const MenuItem&)>& grayed,
                         std::function<void(std::uint32_t)> chosen);

}  // namespace tavorix::platform::desktop
