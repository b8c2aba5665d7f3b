// Pictures in memory shared with a local X server: an image that the program draws into, and a
// pixmap of the same memory that the server draws from. Showing such a picture copies nothing,
// and its memory counts as the program's only where the program drew: new shared memory is zero,
// which is black.
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <functional>

#include "platform/Geometry.h"

namespace tavorix::platform::desktop {

// Makes a black picture of `size` pixels at `scale` device pixels per pixel; nullptr when it
// cannot be made.
using ImageMaker = std::function<cairo_surface_t*(Size size, int scale)>;

// The maker of shared pictures for the X display that `widget` is on; empty where there is none
// (not X11, or a server that cannot share memory with the program).
ImageMaker SharedImages(GtkWidget* widget);
// The surface to draw `image` from: the server's pixmap of a shared picture, else the image.
cairo_surface_t* ShownSurface(cairo_surface_t* image);
// Before pixels of `image` are moved within it: waits until the server has done what it was
// asked to draw from them, so that it does not draw them moved where they were.
void WaitForReads(cairo_surface_t* image);

}  // namespace tavorix::platform::desktop
