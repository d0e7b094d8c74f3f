/*
 * Converts between Picture, whose Colour holds red in bits 0-7, green in 8-15 and blue in 16-23,
 * and 8-bit RGB PNG files through libpng's simplified API. writePng unpacks the colours into a
 * byte buffer. readPng has libpng convert what it reads into RGB and packs the bytes back into
 * colours.
 */
#include "tools/png/png_file.h"

#include <png.h>

#include <stdexcept>
#include <vector>

namespace vorn {
namespace {

std::vector<png_byte> toRgb(const Picture& picture) {
  std::vector<png_byte> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const Colour c : picture.pixels) {
    // The narrowing keeps the low byte: 0x336699 becomes 0x99, 0x66, 0x33.
    rgb.push_back(static_cast<png_byte>(c));
    rgb.push_back(static_cast<png_byte>(c >> 8));
    rgb.push_back(static_cast<png_byte>(c >> 16));
  }
  return rgb;
}

}  // namespace

void writePng(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  const std::vector<png_byte> rgb = toRgb(picture);
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
}

Picture readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  }
  // The format is set after begin_read, so libpng converts whatever the file holds, RGBA included,
  // into three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE uses the format just set, giving width * height * 3 bytes.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    throw std::runtime_error("cannot read " + path + ": " + image.message);
  }
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    picture.pixels.push_back(Colour{rgb[i]} | Colour{rgb[i + 1]} << 8 | Colour{rgb[i + 2]} << 16);
  }
  return picture;
}

}  // namespace vorn
