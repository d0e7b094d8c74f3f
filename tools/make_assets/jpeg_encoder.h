#pragma once

#include "tools/make_assets/bytes.h"
#include "tools/make_assets/picture.h"

namespace vorn::assets {

inline constexpr unsigned kRestartInterval = 128;  // MCUs: one row of 8 x 8 blocks of the picture

// The picture as libjpeg writes it (its own segment order): baseline, YCbCr without subsampling, our two
// quantisation tables, a restart interval of kRestartInterval MCUs, a JFIF 1.02 header at 72 dots per inch,
// an Adobe marker, and Huffman tables fitted to the picture's own symbol counts that nevertheless give every
// baseline symbol a code.
Bytes encodeBackground(const RgbImage& picture);

// `image` at libjpeg's quality `quality` (1 to 100), otherwise with libjpeg's defaults: baseline, JFIF, YCbCr
// with 2 x 2 subsampled chroma and the example Huffman tables.
Bytes encodeWithQuality(const RgbImage& image, int quality);

}  // namespace vorn::assets
