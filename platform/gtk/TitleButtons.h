// The window's own buttons at the right of its title bar (minimise, maximise or restore, close),
// in the order of the desktop's button layout. Their marks are drawn with cairo in the colour of
// the button's text, so the window needs no icon theme to show its first frame (the theme's index
// files and icons cost more memory and start-up time than everything else of the title bar).
#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace tavorix::platform::desktop {

// Packs the buttons of `layout` (the right-hand part of a button layout, such as
// "minimize,maximize,close"; names it does not know are left out) at the end of `bar`, which is the
// title bar of `toplevel`. A click asks the desktop to minimise, maximise or restore the window, or
// closes it as its close box does (the window's "delete-event").
void PackTitleButtons(GtkWidget* bar, GtkWidget* toplevel, std::string_view layout);

}  // namespace tavorix::platform::desktop
