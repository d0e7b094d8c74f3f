#pragma once

#include <cstdint>
#include <vector>

namespace vorn::assets {

// An 8-bit RGB image, row by row from the top-left corner, three bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

inline constexpr int kPictureWidth = 1024;
inline constexpr int kPictureHeight = 768;

// The background picture: kPictureWidth x kPictureHeight, the same bytes on every run and platform (it uses
// no library randomness and no transcendental functions).
RgbImage makeBackgroundPicture();

// Shrinks `image` to width x height by averaging the source area under each target pixel.
RgbImage downscale(const RgbImage& image, int width, int height);

}  // namespace vorn::assets
