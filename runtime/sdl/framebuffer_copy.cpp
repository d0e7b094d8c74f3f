#include "runtime/sdl/framebuffer_copy.h"

#include <cstddef>
#include <cstdint>

#include "runtime/sdl/sdl_error.h"

namespace vorn {
namespace {

// Our pixels are 0x00BBGGRR. A framebuffer that keeps red in the high byte needs red and blue swapped, one
// that keeps blue there takes them as they are; either sets its alpha bits to opaque.
template <bool kSwapRedBlue>
void copyRows(const Colour* source, int sourceStride, std::uint8_t* target, int targetPitch, int width,
              int height, std::uint32_t alpha) {
  for (int row = 0; row < height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(row) * targetPitch);
    const Colour* in = source + static_cast<std::ptrdiff_t>(row) * sourceStride;
    for (int x = 0; x < width; ++x) {
      const Colour pixel = in[x];
      out[x] =
          (kSwapRedBlue ? (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu) : pixel) | alpha;
    }
  }
}

}  // namespace

void copyToFramebuffer(const Surface& surface, const PixelRect& rect, SDL_Surface& framebuffer) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const Colour* source =
      surface.pixels() + static_cast<std::ptrdiff_t>(rect.top) * surface.width() + rect.left;
  const SDL_PixelFormat& format = *framebuffer.format;
  std::uint8_t* target = static_cast<std::uint8_t*>(framebuffer.pixels) +
                         static_cast<std::ptrdiff_t>(rect.top) * framebuffer.pitch +
                         static_cast<std::ptrdiff_t>(rect.left) * format.BytesPerPixel;

  switch (format.format) {
    case SDL_PIXELFORMAT_XRGB8888:
    case SDL_PIXELFORMAT_ARGB8888:
      copyRows<true>(source, surface.width(), target, framebuffer.pitch, width, height, format.Amask);
      return;
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888:
      copyRows<false>(source, surface.width(), target, framebuffer.pitch, width, height, format.Amask);
      return;
    default:
      if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XBGR8888, source,
                            surface.width() * static_cast<int>(sizeof(Colour)), format.format, target,
                            framebuffer.pitch) != 0) {
        throw sdlError("SDL_ConvertPixels");
      }
  }
}

}  // namespace vorn
