/*
 * Writes an RgbImage as a PNG through libpng's simplified write API, reporting failure as an
 * exception.
 */
#include "tools/make_assets/png_preview.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace vorn::assets {

void writePngPreview(const RgbImage& image, const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 means packed rows of width * 3 bytes.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + path.string() + ": " + png.message);
  }
}

}  // namespace vorn::assets
