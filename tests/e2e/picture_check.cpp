/*
 * Picture helpers for the end-to-end tests. samePicture compares size and then every pixel; on a
 * mismatch it writes both pictures as PNG files and reports the count of differing pixels and the
 * first one. shareOf gives the fraction of pixels that have one colour. topLeft copies the
 * top-left corner of a larger picture row by row.
 */
#include "picture_check.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>

#include "tools/png/png_file.h"

namespace vorn::e2e {

::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected,
                                       const std::string& prefix) {
  std::size_t differing = 0;
  std::size_t first = 0;
  const bool sameSize = actual.width == expected.width && actual.height == expected.height;
  if (sameSize) {
    // Scanning from the end means the last assignment leaves first at the lowest differing index.
    for (std::size_t i = actual.pixels.size(); i-- > 0;) {
      if (actual.pixels[i] == expected.pixels[i]) continue;
      ++differing;
      first = i;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
  }
  // Both files are written for a size mismatch too, before the message is built.
  writePng(prefix + "_actual.png", actual);
  writePng(prefix + "_expected.png", expected);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (!sameSize) {
    return failure << "sizes differ: " << actual.width << " x " << actual.height << " shown, "
                   << expected.width << " x " << expected.height << " expected (see " << prefix << "_*.png)";
  }
  // The index is turned back into a position; for example, with width 100, index 250 becomes (50,
  // 2).
  const int x = static_cast<int>(first % static_cast<std::size_t>(actual.width));
  const int y = static_cast<int>(first / static_cast<std::size_t>(actual.width));
  std::ostringstream colours;  // AssertionResult formats each value on a fresh stream, so std::hex goes here
  colours << std::hex << std::setfill('0') << "0x" << std::setw(6) << actual.pixels[first] << " shown, 0x"
          << std::setw(6) << expected.pixels[first] << " expected";
  return failure << differing << " pixels differ, the first at (" << x << ", " << y << "): " << colours.str()
                 << " (see " << prefix << "_*.png)";
}

double shareOf(const Picture& picture, Colour colour) {
  return static_cast<double>(std::count(picture.pixels.begin(), picture.pixels.end(), colour)) /
         static_cast<double>(picture.pixels.size());
}

Picture topLeft(const Picture& picture, int width, int height) {
  Picture part{width, height, {}};
  part.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Row y starts at y * picture.width in the source; only its first width pixels are copied.
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    part.pixels.insert(part.pixels.end(), row, row + width);
  }
  return part;
}

}  // namespace vorn::e2e
