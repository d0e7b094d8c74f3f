#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drawing_window/window.h"

namespace vorn {

// A decoded picture: width x height pixels, 0x00BBGGRR, row by row from the top-left corner.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;
};

// Decodes a JPEG with libjpeg's default (accurate) settings. Throws std::runtime_error with libjpeg's message
// when the data is not a JPEG it can decode.
Picture decodeJpeg(std::span<const std::uint8_t> jpeg);

}  // namespace vorn
