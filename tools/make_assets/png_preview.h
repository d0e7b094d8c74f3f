#pragma once

#include <filesystem>

#include "tools/make_assets/picture.h"

namespace vorn::assets {

// Writes `image` as an 8-bit RGB PNG, for looking at the picture without a JPEG in between. Throws
// std::runtime_error with libpng's message when the file cannot be written.
void writePngPreview(const RgbImage& image, const std::filesystem::path& path);

}  // namespace vorn::assets
