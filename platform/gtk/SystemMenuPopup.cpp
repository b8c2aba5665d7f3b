/*
 * Builds a GTK popup from a menu tree, recursing into submenus. Each leaf entry carries its
 * command number as object data, and its activation passes that number to one callback shared by
 * the whole tree. The callback is a heap copy that the top popup owns. Closing the popup queues
 * its destruction, and the callback is freed along with it.
 */
#include "platform/gtk/SystemMenuPopup.h"

#include <memory>

#include "platform/gtk/TextConversion.h"

namespace tavorix::platform::desktop {

namespace {

using Chosen = std::function<void(std::uint32_t)>;

void ItemActivated(GtkMenuItem* item, gpointer chosen) {
  const auto command =
      static_cast<std::uint32_t>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "command")));
  (*static_cast<Chosen*>(chosen))(command);
}

void DeleteChosen(gpointer chosen) {
  delete static_cast<Chosen*>(chosen);
}

gboolean DestroyLater(gpointer menu) {
  gtk_widget_destroy(GTK_WIDGET(menu));
  return G_SOURCE_REMOVE;
}

// Closing comes before the chosen item's activation: the menu goes once the main loop is idle
// (unless its window took it along before).
void MenuClosed(GtkMenuShell* menu, gpointer /*unused*/) {
  // The reference keeps the pointer valid until the idle call has run, even when the menu was
  // destroyed earlier; GLib drops it when the source is removed.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, DestroyLater, g_object_ref(menu), g_object_unref);
}

GtkWidget* Fill(const std::vector<MenuItem>& items, TextConversion& conversion,
                const std::function<bool(const MenuItem&)>& grayed, Chosen* chosen) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items) {
    GtkWidget* entry = nullptr;
    if (item.separator) {
      entry = gtk_separator_menu_item_new();
    } else {
      // Converted first: in code page 932 the second byte of a character can equal '_', which the
      // marking would double.
      entry = gtk_menu_item_new_with_mnemonic(MnemonicLabel(conversion.ToUtf8(item.text)).c_str());
      if (!item.submenu.empty()) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry),
                                  Fill(item.submenu, conversion, grayed, chosen));
      } else {
        g_object_set_data(G_OBJECT(entry), "command", GUINT_TO_POINTER(item.command));
        g_signal_connect(entry, "activate", G_CALLBACK(ItemActivated), chosen);
      }
      gtk_widget_set_sensitive(entry, !grayed(item));
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  return menu;
}

}  // namespace

std::string MnemonicLabel(std::string_view utf8) {
  std::string label;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Tested before the single '&': "A&&B_C(&X)" comes out as "A&B__C(_X)".
    if (c == '&' && i + 1 < utf8.size() && utf8[i + 1] == '&') {
      label += '&';
      ++i;
    } else if (c == '&') {
      label += '_';
    } else if (c == '_') {
      label += "__";
    } else {
      label += c;
    }
  }
  return label;
}

GtkWidget* NewSystemMenu(const Menu& menu, TextConversion& conversion,
                         const std::function<bool(const MenuItem&)>& grayed, Chosen chosen) {
  auto* kept = new Chosen(std::move(chosen));
  GtkWidget* popup = Fill(menu.items, conversion, grayed, kept);
  g_object_set_data_full(G_OBJECT(popup), "chosen", kept, DeleteChosen);
  // Only the top menu is connected, so a submenu that closes destroys nothing.
  g_signal_connect(popup, "deactivate", G_CALLBACK(MenuClosed), nullptr);
  return popup;
}

}  // namespace tavorix::platform::desktop
