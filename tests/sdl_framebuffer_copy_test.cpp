/*
 * Checks that copyToFramebuffer writes a Surface's pixels inside a PixelRect into an SDL surface
 * of six pixel formats and leaves every other pixel alone. Each framebuffer is first filled with
 * one byte pattern. After the copy, pixels outside the rectangle must still read as that pattern.
 * Pixels inside must give the same RGB as SDL_MapRGB of the surface colour once both pass through
 * the format.
 */
#include "runtime/sdl/framebuffer_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/sdl/window_icon.h"

namespace vorn {
namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 5;
constexpr Uint8 kUntouched = 0x5A;

// A surface whose every pixel differs in all three channels.
Surface numberedSurface() {
  Surface surface(kWidth, kHeight, 0);
  std::vector<Colour> pixels;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const auto step = static_cast<Colour>(i);
    // Red rises by 7, green falls by 5 and blue rises by 3 per pixel, so no channel leaves its
    // byte over the 35 pixels: at i = 34 red is 0x11 + 238 = 0xFF, green 0xEE - 170 = 0x44 and
    // blue 0x40 + 102 = 0xA6.
    pixels.push_back((0x11 + 7 * step) | (0xEE - 5 * step) << 8 | (0x40 + 3 * step) << 16);
  }
  surface.paint(pixels.data(), kWidth, kHeight);
  return surface;
}

// The colour as the framebuffer's format keeps it, back as 0x00BBGGRR.
Colour throughFormat(Uint32 pixel, const SDL_PixelFormat* format) {
  Uint8 red = 0, green = 0, blue = 0;
  SDL_GetRGB(pixel, format, &red, &green, &blue);
  return Colour{red} | Colour{green} << 8 | Colour{blue} << 16;
}

Uint32 framebufferPixel(const SDL_Surface& framebuffer, int x, int y) {
  const Uint8* at = static_cast<const Uint8*>(framebuffer.pixels) +
                    static_cast<std::ptrdiff_t>(y) * framebuffer.pitch +
                    static_cast<std::ptrdiff_t>(x) * framebuffer.format->BytesPerPixel;
  Uint32 pixel = 0;
  // Reads byte by byte, so the 2- and 3-byte formats read only their own bytes.
  for (int i = framebuffer.format->BytesPerPixel; i-- > 0;) pixel = pixel << 8 | at[i];  // little-endian
  return pixel;
}

TEST(FramebufferCopy, ConvertsTheRectangleIntoAnyFormatAndNothingElse) {
  const Uint32 formats[] = {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XBGR8888,
                            SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_RGB24};
  // The rectangle is half-open: columns 2 to 5 and rows 1 to 3, which leaves untouched pixels on
  // every side of the 7 by 5 framebuffer.
  const PixelRect rect{2, 1, 6, 4};
  const Surface surface = numberedSurface();
  for (const Uint32 format : formats) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    const OwnedSurface framebuffer(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    ASSERT_TRUE(framebuffer) << SDL_GetError();
    SDL_memset(framebuffer->pixels, kUntouched, static_cast<std::size_t>(framebuffer->pitch) * kHeight);
    const Uint32 untouched = framebufferPixel(*framebuffer, 0, 0);

    copyToFramebuffer(surface, rect, *framebuffer);

    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        const Uint32 pixel = framebufferPixel(*framebuffer, x, y);
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) {
          EXPECT_EQ(pixel, untouched);
          continue;
        }
        const Colour expected = surface.pixel(x, y);
        const Uint32 mapped =
            SDL_MapRGB(framebuffer->format, static_cast<Uint8>(expected), static_cast<Uint8>(expected >> 8),
                       static_cast<Uint8>(expected >> 16));
        // Both sides go through SDL_GetRGB, so bits that a format drops, as RGB565 does, don't
        // count.
        EXPECT_EQ(throughFormat(pixel, framebuffer->format), throughFormat(mapped, framebuffer->format));
        // Formats without alpha have an Amask of 0, so this check only binds ARGB8888 and
        // ABGR8888.
        EXPECT_EQ(pixel & framebuffer->format->Amask, framebuffer->format->Amask) << "opaque";
      }
    }
  }
}

}  // namespace
}  // namespace vorn
