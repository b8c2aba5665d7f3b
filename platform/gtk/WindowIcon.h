// The program's icon "MainIcon" on its windows. On X11 its pictures go into the window's icon
// property one after the other, straight from the pixels built into the program: the toolkit would
// keep all of them as pictures of its own for the window's life, convert them all at once, and
// draw one of them again for the window manager's older icon hint in memory shared with the
// server. Elsewhere the toolkit is given the pictures.
#pragma once

#include <gtk/gtk.h>

namespace tavorix::platform::desktop {

// Puts the icon on `toplevel`, now or once it is realized.
void SetWindowIcon(GtkWidget* toplevel);
// The icon drawn `size` pixels wide and high, from the smallest of its pictures that is no smaller
// (or the largest); the caller owns it. nullptr when there is none.
GdkPixbuf* IconPicture(int size);

}  // namespace tavorix::platform::desktop
