#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

namespace vorn {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using OwnedSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The image of an .ico file that is size x size pixels, decoded by SDL2_image as 32-bit ARGB with the
// transparency mask as alpha 0. Without such an image, the one that SDL2_image picks itself.
// Throws std::runtime_error when the file cannot be decoded.
OwnedSurface loadIcon(std::span<const std::uint8_t> ico, int size);

}  // namespace vorn
