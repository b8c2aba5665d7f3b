// The pictures behind the desktop's canvases: cairo image surfaces of 24-bit colour with as many
// device pixels per pixel as the display has, and the pixel moves within one of them.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "platform/Geometry.h"

namespace tavorix::platform::desktop {

// A black picture of `size` pixels at `scale` device pixels per pixel; nullptr when it cannot be
// made.
cairo_surface_t* NewImage(Size size, int scale);
// The picture's size in pixels (device pixels over its scale).
Size ImageSize(cairo_surface_t* image);
int ImageScale(cairo_surface_t* image);
// Moves the pixels of `area` by dx, dy within `area`; the uncovered pixels keep what they had.
void MoveImagePixels(cairo_surface_t* image, Rect area, std::int32_t dx, std::int32_t dy);

}  // namespace tavorix::platform::desktop
