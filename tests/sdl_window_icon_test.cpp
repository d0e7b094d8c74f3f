/*
 * Checks loadIcon against ICO files assembled in memory. makeIco writes the icon directory with
 * one 16-byte entry per image giving its size and offset. For each image it then writes a 40-byte
 * bitmap header, a palette, bottom-up colour rows and a 1-bit mask whose first columns are
 * transparent. Loading asks for 32 pixels, and the result is converted to ARGB8888. Each pixel
 * must then be transparent in the masked columns and otherwise the palette colour for its index.
 * Bytes that are no icon must throw std::runtime_error.
 */
#include "runtime/sdl/window_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_window/form1.h"

namespace vorn {
namespace {

// One image of a test icon: size x size pixels, 2^bitCount colours; pixel (x, y) takes colour
// (x + y) mod colours, and the mask makes the first kClearColumns columns transparent.
struct TestImage {
  int size;
  int bitCount;
};

constexpr int kClearColumns = 3;

// Red is index * 13, which stays in its byte for the 16-colour images checked (15 * 13 = 195).
// Blue is the size, so a pixel taken from the wrong image can't match.
std::uint32_t paletteColour(int size, int index) {  // 0x00RRGGBB; blue tells the images apart
  return static_cast<std::uint32_t>((index * 13) << 16 | (255 - index) << 8 | size);
}

// Writes the low byte first, bytes bytes in all.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bottom-up bitmap of size rows with rows padded to 32 bits; entry(x, y) gives each value.
template <typename Entry>
void putRows(std::vector<std::uint8_t>& out, int size, int bitCount, Entry entry) {
  // Row bytes are rounded up to a multiple of 4: 16 pixels at 4 bits take 8 bytes, a 16-pixel mask
  // row takes 4, and a 48-pixel mask row takes 8.
  const std::size_t stride = (static_cast<std::size_t>(size * bitCount) + 31) / 32 * 4;
  // Rows go in bottom-up order, the last row first.
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < size; ++x) {
      const int bit = x * bitCount;
      // Packs entries left to right from the high bits: at 4 bits, x = 0 goes to the high nibble
      // and x = 1 to the low one. This needs bitCount to divide 8.
      row[static_cast<std::size_t>(bit / 8)] |=
          static_cast<std::uint8_t>(entry(x, y) << (8 - bitCount - bit % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

std::vector<std::uint8_t> makeIco(const std::vector<TestImage>& images) {
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (const TestImage& image : images) {
    std::vector<std::uint8_t> bitmap;
    const int colours = 1 << image.bitCount;
    // Writes the header size, the width and a doubled height, because an icon's bitmap counts the
    // mask rows together with the colour rows. Then come one plane, the bit count and six zero
    // fields.
    for (std::uint32_t field :
         {40u, static_cast<std::uint32_t>(image.size), static_cast<std::uint32_t>(2 * image.size)})
      putLe(bitmap, field, 4);
    putLe(bitmap, 1, 2);
    putLe(bitmap, static_cast<std::uint32_t>(image.bitCount), 2);
    for (int i = 0; i < 6; ++i) putLe(bitmap, 0, 4);
    // Each 0x00RRGGBB entry written low byte first lands in blue, green, red, 0 order.
    for (int i = 0; i < colours; ++i) putLe(bitmap, paletteColour(image.size, i), 4);
    putRows(bitmap, image.size, image.bitCount, [&](int x, int y) { return (x + y) % colours; });
    // A mask bit of 1 marks a transparent pixel.
    putRows(bitmap, image.size, 1, [](int x, int) { return x < kClearColumns ? 1 : 0; });
    bitmaps.push_back(bitmap);
  }
  std::vector<std::uint8_t> file;
  putLe(file, 0, 2);
  putLe(file, 1, 2);
  putLe(file, static_cast<std::uint32_t>(images.size()), 2);
  // Image data starts after the 6-byte header and all the entries, which is 38 for two images.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int colours = 1 << images[i].bitCount;
    file.push_back(static_cast<std::uint8_t>(images[i].size));
    file.push_back(static_cast<std::uint8_t>(images[i].size));
    // The count byte can't hold 256, so 8-bit images write 0.
    file.push_back(static_cast<std::uint8_t>(colours == 256 ? 0 : colours));
    file.push_back(0);
    putLe(file, 0, 4);  // planes and bit count, 0 as in Form1's icon
    putLe(file, static_cast<std::uint32_t>(bitmaps[i].size()), 4);
    putLe(file, static_cast<std::uint32_t>(offset), 4);
    offset += bitmaps[i].size();
  }
  for (const auto& bitmap : bitmaps) file.insert(file.end(), bitmap.begin(), bitmap.end());
  return file;
}

TEST(WindowIcon, LoadsTheImageOfTheAskedSizeWithItsMask) {
  struct Case {
    const char* name;
    std::vector<TestImage> images;
    TestImage expected;
  };
  const Case cases[] = {
      {"32 x 32 first", {{32, 4}, {16, 4}}, {32, 4}},
      {"16 x 16 first, as many colours", {{16, 4}, {32, 4}}, {32, 4}},
      {"16 x 16 first, with more colours", {{16, 8}, {32, 4}}, {32, 4}},
      {"no 32 x 32 image: the decoder's choice", {{16, 4}, {48, 1}}, {16, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OwnedSurface loaded = loadIcon(makeIco(c.images), 32);
    ASSERT_EQ(loaded->w, c.expected.size);
    ASSERT_EQ(loaded->h, c.expected.size);
    // Converting to ARGB8888 puts alpha in the top byte of each Uint32, whatever format the loader
    // returns.
    const OwnedSurface argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    for (int y = 0; y < argb->h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        SCOPED_TRACE("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        if (x < kClearColumns) {
          EXPECT_EQ(row[x] >> 24, 0u) << "transparent";
        } else {
          EXPECT_EQ(row[x],
                    0xFF000000u | paletteColour(c.expected.size, (x + y) % (1 << c.expected.bitCount)));
        }
      }
    }
  }
}

TEST(WindowIcon, FailsOnAFileThatIsNoIcon) {
  // Starts like a bitmap file rather than with an icon header's reserved 0 and type 1.
  const std::uint8_t notAnIcon[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
  EXPECT_THROW(loadIcon(notAnIcon, 32), std::runtime_error);
}

}  // namespace
}  // namespace vorn
