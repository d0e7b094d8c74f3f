#include "runtime/sdl/framebuffer_copy.h"

#include <cstddef>
#include <cstdint>

#include "runtime/sdl/sdl_error.h"

namespace vorn {

// SDL_ConvertPixels costs well under a microsecond for an outline's rectangle, against tens of microseconds
// for the round trip to the display that shows it, so no conversion of our own is worth its code.
void copyToFramebuffer(const Surface& surface, const PixelRect& rect, SDL_Surface& framebuffer) {
  const Colour* source =
      surface.pixels() + static_cast<std::ptrdiff_t>(rect.top) * surface.width() + rect.left;
  std::uint8_t* target = static_cast<std::uint8_t*>(framebuffer.pixels) +
                         static_cast<std::ptrdiff_t>(rect.top) * framebuffer.pitch +
                         static_cast<std::ptrdiff_t>(rect.left) * framebuffer.format->BytesPerPixel;
  // Our pixels, 0x00BBGGRR, are SDL's XBGR8888.
  if (SDL_ConvertPixels(rect.right - rect.left, rect.bottom - rect.top, SDL_PIXELFORMAT_XBGR8888, source,
                        surface.width() * static_cast<int>(sizeof(Colour)), framebuffer.format->format,
                        target, framebuffer.pitch) != 0) {
    throw sdlError("SDL_ConvertPixels");
  }
}

}  // namespace vorn
