// The whole drawing run, played off-screen over a synthetic picture, against a committed golden image.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "drawing_window/form1.h"
#include "runtime/offscreen_run.h"
#include "tools/png/png_file.h"

namespace vorn {
namespace {

// The surface size, which is also the size the golden image must have; the 1024 x 768 picture
// painted into it is larger than this.
constexpr int kWidth = 1016;
constexpr int kHeight = 684;

// Bands of saturated colour with a fine diagonal texture, so that every sampled corner pixel differs from
// its neighbours.
Picture syntheticPicture() {
  Picture picture{1024, 768, {}};
  picture.pixels.reserve(1024 * 768);
  for (std::uint32_t y = 0; y < 768; ++y) {
    for (std::uint32_t x = 0; x < 1024; ++x) {
      // Each channel is a 0 to 255 ramp XOR a small texture, so it stays within 8 bits. For
      // example, at x = 1023 and y = 0, red is 255 ^ (1023 & 0x1F) = 255 ^ 31 = 224.
      const std::uint32_t red = (x * 255 / 1023) ^ ((x + y) & 0x1F);
      const std::uint32_t green = (y * 255 / 767) ^ ((x * 3 + y) & 0x3C);
      // Blue alternates between 0xE0 and 0x30 in tiles of 64 x 48 pixels, with a 4-bit texture on
      // top.
      const std::uint32_t blue = ((x / 64 + y / 48) % 2 ? 0xE0 : 0x30) ^ ((x ^ y) & 0x0F);
      // Red goes in the low byte, green in bits 8 to 15 and blue in bits 16 to 23.
      picture.pixels.push_back(red | green << 8 | blue << 16);
    }
  }
  return picture;
}

TEST(DrawingRunGolden, WholeRunOverSyntheticPicture) {
  const Picture picture = syntheticPicture();
  Surface surface(kWidth, kHeight, 0xFFFFFF);
  surface.paint(picture.pixels.data(), picture.width, picture.height);
  const FormDescription& form = form1Description();
  const RunCounts counts = playDrawingRun(surface, {form.drawWidth, form.drawMode});
  // Steps, points and circles go together: each step samples two points and draws two ellipses.
  EXPECT_EQ(counts.steps, 400006);
  EXPECT_EQ(counts.points, 800012);
  EXPECT_EQ(counts.circles, 800012);

  const std::filesystem::path artifacts = VORN_ARTIFACTS_DIR;
  const std::filesystem::path goldenPath = VORN_GOLDEN_DIR "/drawing_run_1016x684.png";
  const Picture actual{kWidth, kHeight, {surface.pixels(), surface.pixels() + kWidth * kHeight}};
  std::filesystem::create_directories(artifacts);
  // Without a golden image, the test writes this run's image so it can be inspected and committed,
  // and then fails.
  if (!std::filesystem::exists(goldenPath)) {
    writePng(artifacts / "drawing_run_actual.png", actual);
    FAIL() << "no golden image at " << goldenPath << "; this run's image is in " << artifacts;
  }

  const Picture golden = readPng(goldenPath);
  ASSERT_EQ(golden.width, kWidth);
  ASSERT_EQ(golden.height, kHeight);
  long differing = 0;
  std::size_t firstDifference = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    // The post-increment sees 0 only at the first mismatch, so firstDifference keeps the lowest
    // differing index.
    if (actual.pixels[i] != golden.pixels[i] && differing++ == 0) firstDifference = i;
  }
  if (differing != 0) {
    writePng(artifacts / "drawing_run_actual.png", actual);
    writePng(artifacts / "drawing_run_expected.png", golden);
    // The index is turned back into a position with kWidth; for example, 2033 becomes (1, 2).
    ADD_FAILURE() << differing << " pixels differ; the first at (" << firstDifference % kWidth << ", "
                  << firstDifference / kWidth << "). Both images are in " << artifacts;
  }
}

}  // namespace
}  // namespace vorn
