#pragma once

#include <SDL.h>

#include "runtime/surface.h"

namespace vorn {

// Converts the rectangle of the surface into the same rectangle of a window framebuffer, in whatever pixel
// format SDL gave the framebuffer. The rectangle must lie inside both.
void copyToFramebuffer(const Surface& surface, const PixelRect& rect, SDL_Surface& framebuffer);

}  // namespace vorn
