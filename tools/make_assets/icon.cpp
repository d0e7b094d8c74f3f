#include "tools/make_assets/icon.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vorn::assets {
namespace {

// The window system's 16 standard colours as 0xRRGGBB, in palette order.
constexpr std::array<std::uint32_t, 16> kPalette{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::uint8_t kTransparent = 0;  // black under a set mask bit
constexpr std::uint8_t kRed = 9;
constexpr std::uint8_t kBlue = 12;

constexpr std::uint32_t kHeaderSize = 6;
constexpr std::uint32_t kEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr int kSubsamples = 4;  // per pixel side

// An elliptic ring about the icon's centre, in units of the icon's side.
struct Ring {
  double halfWidth;
  double halfHeight;
  double thickness;

  bool covers(double x, double y) const {
    const auto inside = [x, y](double a, double b) { return (x * x) / (a * a) + (y * y) / (b * b) <= 1.0; };
    return inside(halfWidth + thickness / 2, halfHeight + thickness / 2) &&
           !inside(halfWidth - thickness / 2, halfHeight - thickness / 2);
  }
};

constexpr Ring kWideRing{0.44, 0.25, 0.13};
constexpr Ring kTallRing{0.25, 0.44, 0.13};

// Palette indices, row by row from the top. A pixel takes a ring's colour when the rings cover at least half
// of it, the colour of the ring that covers more (the tall one on a tie).
std::vector<std::uint8_t> drawRings(int size) {
  std::vector<std::uint8_t> pixels;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      int wide = 0;
      int tall = 0;
      for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
          const double x = (column + (sx + 0.5) / kSubsamples) / size - 0.5;
          const double y = (row + (sy + 0.5) / kSubsamples) / size - 0.5;
          if (kTallRing.covers(x, y)) {
            ++tall;
          } else if (kWideRing.covers(x, y)) {
            ++wide;
          }
        }
      }
      const bool opaque = 2 * (wide + tall) >= kSubsamples * kSubsamples;
      pixels.push_back(!opaque ? kTransparent : tall >= wide ? kBlue : kRed);
    }
  }
  return pixels;
}

std::uint32_t rowBytes(int size, int bitsPerPixel) {
  return static_cast<std::uint32_t>((size * bitsPerPixel + 31) / 32 * 4);
}

std::uint32_t imageBytes(int size) {
  return kBitmapHeaderSize + 4 * kPalette.size() +
         (rowBytes(size, 4) + rowBytes(size, 1)) * static_cast<std::uint32_t>(size);
}

Bytes bitmap(int size) {
  const std::vector<std::uint8_t> pixels = drawRings(size);
  const auto side = static_cast<std::uint32_t>(size);
  Bytes out;
  for (const std::uint32_t field : {kBitmapHeaderSize, side, 2 * side}) appendLittleEndian(out, field, 4);
  appendLittleEndian(out, 1, 2);  // planes
  appendLittleEndian(out, 4, 2);  // bits per pixel
  appendLittleEndian(out, 0, 4);  // no compression
  appendLittleEndian(out, (rowBytes(size, 4) + rowBytes(size, 1)) * side, 4);
  for (int unused = 0; unused < 4; ++unused)
    appendLittleEndian(out, 0, 4);  // resolution, colours used, important
  for (const std::uint32_t rgb : kPalette) appendLittleEndian(out, rgb & 0xFFFFFF, 4);  // B, G, R, 0

  const auto at = [&pixels, size](int row, int column) {
    return pixels[static_cast<std::size_t>(row * size + column)];
  };
  for (int row = size - 1; row >= 0; --row) {
    Bytes line(rowBytes(size, 4), 0);
    for (int column = 0; column < size; ++column) {
      const auto shift = column % 2 == 0 ? 4 : 0;
      line[static_cast<std::size_t>(column / 2)] |= static_cast<std::uint8_t>(at(row, column) << shift);
    }
    append(out, line);
  }
  for (int row = size - 1; row >= 0; --row) {
    Bytes line(rowBytes(size, 1), 0);
    for (int column = 0; column < size; ++column) {
      if (at(row, column) == kTransparent)
        line[static_cast<std::size_t>(column / 8)] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
    }
    append(out, line);
  }
  return out;
}

}  // namespace

Bytes makeIcon() {
  constexpr std::array<int, 2> kSizes{32, 16};
  Bytes out;
  for (const std::uint32_t field : {0u, 1u, static_cast<std::uint32_t>(kSizes.size())})
    appendLittleEndian(out, field, 2);
  std::uint32_t start = kHeaderSize + kEntrySize * static_cast<std::uint32_t>(kSizes.size());
  for (const int size : kSizes) {
    out.push_back(static_cast<std::uint8_t>(size));  // width
    out.push_back(static_cast<std::uint8_t>(size));  // height
    out.push_back(static_cast<std::uint8_t>(kPalette.size()));
    out.push_back(0);               // reserved
    appendLittleEndian(out, 0, 2);  // planes
    appendLittleEndian(out, 0, 2);  // bits per pixel
    appendLittleEndian(out, imageBytes(size), 4);
    appendLittleEndian(out, start, 4);
    start += imageBytes(size);
  }
  for (const int size : kSizes) append(out, bitmap(size));
  return out;
}

}  // namespace vorn::assets
