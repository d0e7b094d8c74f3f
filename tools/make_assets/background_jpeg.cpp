/*
 * Produces the background JPEG at exactly kBackgroundJpegSize bytes. The encoded picture,
 * thumbnail and profile segment are made once, and build arranges them around an APP13 editor
 * block. A build with no free space measures the lean size, and the remainder becomes that block's
 * padding in the final build.
 */
#include "tools/make_assets/background_jpeg.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/make_assets/editor_block.h"
#include "tools/make_assets/icc_profile.h"
#include "tools/make_assets/jpeg_encoder.h"
#include "tools/make_assets/jpeg_layout.h"
#include "tools/make_assets/thumbnail.h"

namespace vorn::assets {
namespace {

// An ICC profile in JPEG: the signature, then chunk 1 of 1.
Bytes profileSegment() {
  // The explicit length keeps the trailing zero byte, which belongs to the signature.
  constexpr std::string_view kSignature{"ICC_PROFILE\0", 12};
  Bytes payload(kSignature.begin(), kSignature.end());
  append(payload, Bytes{1, 1});
  append(payload, makeSrgbProfile());
  return makeSegment(marker::kApp2, payload);
}

}  // namespace

Bytes makeBackgroundJpeg(const RgbImage& picture) {
  const Bytes encoded = encodeBackground(picture);
  const Bytes thumbnail = makeThumbnail(picture);
  const Bytes profile = profileSegment();
  const auto build = [&](std::size_t freeSpace) {
    return arrangeSegments(encoded, makeSegment(marker::kApp13, makeEditorBlock(thumbnail, freeSpace)),
                           profile);
  };
  // The free space resource grows the file by exactly its length as long as that length is even.
  const std::size_t leanSize = build(0).size();
  // This wraps around when leanSize exceeds the target, and the first test below catches that
  // case.
  const std::size_t freeSpace = kBackgroundJpegSize - leanSize;
  const std::size_t editorBlockRoom = kMaxSegmentPayload - makeEditorBlock(thumbnail, 0).size();
  // An odd length would gain a pad byte and overshoot by one: a lean size of 1,340,000 leaves 693
  // and throws.
  if (leanSize > kBackgroundJpegSize || freeSpace % 2 != 0 || freeSpace > editorBlockRoom) {
    throw std::runtime_error("the picture's data (" + std::to_string(leanSize) +
                             " bytes in all) leaves no even " + "free space of at most " +
                             std::to_string(editorBlockRoom) + " bytes");
  }
  Bytes jpeg = build(freeSpace);
  if (jpeg.size() != kBackgroundJpegSize) throw std::runtime_error("the picture's file missed its size");
  return jpeg;
}

}  // namespace vorn::assets
