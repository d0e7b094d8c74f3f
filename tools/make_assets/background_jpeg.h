#pragma once

#include <cstddef>

#include "tools/make_assets/bytes.h"
#include "tools/make_assets/picture.h"

namespace vorn::assets {

inline constexpr std::size_t kBackgroundJpegSize = 1'340'693;

// The background picture's file, kBackgroundJpegSize bytes: SOI, APP0 (JFIF), APP13 (the editor's block with
// the thumbnail), APP2 (the sRGB profile), APP14 (Adobe), DQT, SOF0, DRI, DHT, SOS, the entropy-coded data
// and EOI. The free space in the editor's block takes up what the picture's data leaves of the size. Throws
// std::runtime_error when the picture's data is too large or small for that.
Bytes makeBackgroundJpeg(const RgbImage& picture);

}  // namespace vorn::assets
