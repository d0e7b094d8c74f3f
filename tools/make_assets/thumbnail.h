#pragma once

#include <cstddef>

#include "tools/make_assets/bytes.h"
#include "tools/make_assets/picture.h"

namespace vorn::assets {

inline constexpr int kThumbnailWidth = 112;
inline constexpr int kThumbnailHeight = 84;
inline constexpr std::size_t kThumbnailSize = 5382;

// The picture shrunk to kThumbnailWidth x kThumbnailHeight as a baseline JPEG of exactly kThumbnailSize
// bytes: at the best libjpeg quality whose file fits, topped up with 0xFF fill bytes in front of the EOI
// marker (JPEG allows any number of them before a marker). Throws std::runtime_error when not even the lowest
// quality fits.
Bytes makeThumbnail(const RgbImage& picture);

}  // namespace vorn::assets
