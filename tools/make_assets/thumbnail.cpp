/*
 * Takes the best libjpeg quality, tried from 100 downwards, whose thumbnail fits in
 * kThumbnailSize, then pads the file to exactly that length.
 */
#include "tools/make_assets/thumbnail.h"

#include <stdexcept>

#include "tools/make_assets/jpeg_encoder.h"

namespace vorn::assets {

Bytes makeThumbnail(const RgbImage& picture) {
  const RgbImage small = downscale(picture, kThumbnailWidth, kThumbnailHeight);
  for (int quality = 100; quality >= 1; --quality) {
    Bytes jpeg = encodeWithQuality(small, quality);
    if (jpeg.size() > kThumbnailSize) continue;
    // A 5300-byte file gets 82 fill bytes in front of its final two EOI bytes.
    jpeg.insert(jpeg.end() - 2, kThumbnailSize - jpeg.size(), 0xFF);
    return jpeg;
  }
  throw std::runtime_error("no thumbnail fits in its size");
}

}  // namespace vorn::assets
