#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorn::e2e {

// One image of an .ico file as a window manager receives it in _NET_WM_ICON: 0xAARRGGBB, rows from the top,
// alpha 0 where the transparency mask is set and 0xFF elsewhere.
struct IcoImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Decodes the size x size image of an .ico file whose images are uncompressed palette bitmaps (1, 4 or 8
// bits per pixel). Throws std::runtime_error when there is no such image.
IcoImage decodeIcoImage(std::span<const std::uint8_t> ico, int size);

}  // namespace vorn::e2e
