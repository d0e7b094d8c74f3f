#pragma once

#include "tools/make_assets/bytes.h"

namespace vorn::assets {

// The window icon as an icon file (little-endian): a 6-byte header, two 16-byte directory entries, then a
// 32 x 32 and a 16 x 16 image. Each image is a 4-bit bitmap with a 40-byte header (the height doubled, to
// cover the mask), the window system's 16 standard colours as its palette, its colour rows bottom-up and a
// 1-bit mask (1 = transparent), every row padded to 32 bits. Both images draw the same two crossed ellipse
// rings, a wide red one under a tall blue one, on a transparent background.
Bytes makeIcon();

}  // namespace vorn::assets
