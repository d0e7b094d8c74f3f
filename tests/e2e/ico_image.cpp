/*
 * Decodes one square image from an .ico file. It finds the directory entry of the wanted size,
 * reads that image's bitmap header, palette, colour bits and 1-bit transparency mask, and produces
 * ARGB pixels with rows from the top. Every multi-byte read goes through le, which checks bounds,
 * so a truncated file throws instead of reading past the end. bitmapEntry extracts packed entries
 * from bottom-up rows that are padded to 32 bits.
 */
#include "ico_image.h"

#include <cstddef>
#include <stdexcept>

namespace vorn::e2e {
namespace {

// The first byte is the least significant. For example, bytes 0x34 0x12 with length 2 give 0x1234.
std::uint32_t le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  if (at + length > bytes.size()) throw std::runtime_error("icon file cut short");
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

// Entry i of a bottom-up bitmap with bits per pixel and rows padded to 32 bits.
std::uint32_t bitmapEntry(std::span<const std::uint8_t> bits, int width, int height, int bitCount, int x,
                          int y) {
  // A row rounded up to whole 32-bit words; for example, 20 pixels at 4 bits per pixel give (80 +
  // 31) / 32 * 4 = 12 bytes.
  const std::size_t stride =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
  // Rows are stored from the bottom, so row y comes from row height - 1 - y.
  const std::uint32_t byte = le(bits, static_cast<std::size_t>(height - 1 - y) * stride + bit / 8, 1);
  // The highest bits come first within a byte. At 4 bits per pixel, x = 0 shifts by 4 to take the
  // high nibble, and x = 1 shifts by 0 to take the low nibble.
  return byte >> (8 - bitCount - static_cast<int>(bit % 8)) & ((1u << bitCount) - 1);
}

}  // namespace

IcoImage decodeIcoImage(std::span<const std::uint8_t> ico, int size) {
  // The image count is at offset 4, and the 16-byte directory entries follow from offset 6.
  const std::uint32_t count = le(ico, 4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    if (le(ico, entry, 1) != static_cast<std::uint32_t>(size) ||
        le(ico, entry + 1, 1) != static_cast<std::uint32_t>(size)) {
      continue;
    }
    // Byte 12 of the entry holds the image's offset from the start of the file.
    const std::span<const std::uint8_t> image = ico.subspan(le(ico, entry + 12, 4));
    const std::size_t headerSize = le(image, 0, 4);
    const int bitCount = static_cast<int>(le(image, 14, 2));
    // The compression field at offset 16 must be 0, and only palette depths are accepted.
    if (le(image, 16, 4) != 0 || (bitCount != 1 && bitCount != 4 && bitCount != 8)) {
      throw std::runtime_error("icon image is not an uncompressed palette bitmap");
    }
    // A colours-used value of 0 means a full palette of 2^bitCount colours.
    const std::size_t colours = le(image, 32, 4) != 0 ? le(image, 32, 4) : std::size_t{1} << bitCount;
    const std::span<const std::uint8_t> palette = image.subspan(headerSize, colours * 4);
    const std::span<const std::uint8_t> colourBits = image.subspan(headerSize + colours * 4);
    // The colour bitmap's size is computed from size, so the height stored in the header is not
    // read.
    const std::size_t colourBytes =
        (static_cast<std::size_t>(size) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4 *
        static_cast<std::size_t>(size);
    // The mask follows the colour bits, with 1 bit per pixel and the same row padding.
    const std::span<const std::uint8_t> maskBits = colourBits.subspan(colourBytes);

    IcoImage decoded{size, size, {}};
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Palette entries are 4 bytes with blue first, so reading 3 little-endian bytes gives
        // 0xRRGGBB.
        const std::uint32_t rgb = le(palette, 4 * bitmapEntry(colourBits, size, size, bitCount, x, y), 3);
        const bool transparent = bitmapEntry(maskBits, size, size, 1, x, y) != 0;
        decoded.argb.push_back((transparent ? 0u : 0xFF000000u) | rgb);
      }
    }
    return decoded;
  }
  throw std::runtime_error("the icon has no " + std::to_string(size) + " x " + std::to_string(size) +
                           " image");
}

}  // namespace vorn::e2e
