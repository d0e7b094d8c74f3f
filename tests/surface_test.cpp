/*
 * Tests Surface against slow, plain references. noiseSurface fills a surface from a fixed
 * pseudo-random sequence. referenceDraw then visits every pixel, asks referenceWithin whether its
 * centre lies within half the pen width of the ideal ellipse, applies referenceOperation to it
 * once and grows the bounding rectangle. checkAgainstReference requires drawEllipse to leave the
 * same pixels and return the same rectangle. Other tests need no reference: NotXorPen drawn twice
 * and XorPen drawn in two equal passes must restore the picture, outlines off the surface or with
 * bad numbers must change nothing, and pixel, paint and fill must keep to the surface and to
 * 24-bit colours.
 */
#include "runtime/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vorn {
namespace {

// A picture whose every pixel differs from its neighbours in many bits, so that a raster operation that
// changes the wrong pixel or the wrong bits shows.
std::vector<Colour> noisePicture(int width, int height) {
  std::vector<Colour> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // A linear congruential step modulo 2^32 from a fixed seed, so every call with the same size
  // gives the same picture. The pixel-read test relies on noiseSurface and noisePicture agreeing.
  std::uint32_t state = 0x9E3779B9u;
  for (Colour& pixel : picture) {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, whose periods in such a generator are short, and keeps the next 24 as
    // the colour.
    pixel = (state >> 8) & 0xFFFFFFu;
  }
  return picture;
}

Surface noiseSurface(int width, int height) {
  Surface surface(width, height, 0);
  const std::vector<Colour> picture = noisePicture(width, height);
  surface.paint(picture.data(), width, height);
  return surface;
}

std::vector<Colour> pixelsOf(const Surface& surface) {
  return {surface.pixels(),
          surface.pixels() + static_cast<std::ptrdiff_t>(surface.width()) * surface.height()};
}

// The parameter t of the ellipse (a cos t, b sin t) sampled densely over the quarter that holds the nearest
// point to any point with px, py >= 0.
constexpr int kSamples = 1024;
// The step is about 0.00153 radians between samples.
constexpr double kSampleStep = std::numbers::pi / 2 / kSamples;

struct Sample {
  double cosine;
  double sine;
};

const std::vector<Sample>& samples() {
  // The table is built once, on the first call, and shared by every later check.
  static const std::vector<Sample> table = [] {
    std::vector<Sample> values;
    for (int i = 0; i <= kSamples; ++i) {
      const double t = i * kSampleStep;
      // At the last sample t is pi / 2, whose computed cosine is a tiny nonzero value. Writing 0
      // puts that sample exactly on the y axis.
      values.push_back({i == kSamples ? 0.0 : std::cos(t), std::sin(t)});
    }
    return values;
  }();
  return table;
}

// Whether (px, py) lies within halfPen of the ellipse (a cos t, b sin t), found the slow way: the nearest of
// the samples, and where that is too close to call, a golden-section search around it. A point within 1e-9
// of halfPen counts as within, as exact ties do.
bool referenceWithin(double a, double b, double px, double py, double halfPen) {
  // Both axes are lines of symmetry, so folding the point into the first quadrant keeps its
  // distance to the curve and lets the quarter of samples serve.
  px = std::fabs(px);
  py = std::fabs(py);
  const auto squaredDistance = [&](double cosine, double sine) {
    const double dx = a * cosine - px;
    const double dy = b * sine - py;
    return dx * dx + dy * dy;
  };
  // First scans all 1025 samples for the nearest one.
  int best = 0;
  double bestValue = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= kSamples; ++i) {
    const double value = squaredDistance(samples()[static_cast<std::size_t>(i)].cosine,
                                         samples()[static_cast<std::size_t>(i)].sine);
    if (value < bestValue) {
      best = i;
      bestValue = value;
    }
  }
  const double limit = halfPen + 1e-9;
  const double sampled = std::sqrt(bestValue);
  // A sample is a point of the curve, so its distance bounds the true one from above: a point
  // within here is surely within.
  if (sampled <= limit) return true;
  // The nearest point of the curve lies within half a chord of some sample.
  if (sampled - std::max(a, b) * kSampleStep / 2 > limit) return false;

  // Between the two bounds, runs a golden-section search over the two steps around the best
  // sample, clamped to 0 and pi / 2.
  const auto at = [&](double t) { return squaredDistance(std::cos(t), std::sin(t)); };
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double low = std::max(best - 1, 0) * kSampleStep;
  double high = std::min(best + 1, kSamples) * kSampleStep;
  double left = high - ratio * (high - low);
  double right = low + ratio * (high - low);
  double leftValue = at(left);
  double rightValue = at(right);
  // Each round keeps the side with the smaller probe and narrows the bracket by the ratio, about
  // 0.618. After 80 rounds the bracket is about 2e-17 of its starting width, below what a double
  // resolves here.
  for (int i = 0; i < 80; ++i) {
    if (leftValue < rightValue) {
      high = right;
      right = left;
      rightValue = leftValue;
      left = high - ratio * (high - low);
      leftValue = at(left);
    } else {
      low = left;
      left = right;
      leftValue = rightValue;
      right = low + ratio * (high - low);
      rightValue = at(right);
    }
  }
  // Takes the best of the samples and the last probes, so the search can only lower the sampled
  // distance.
  return std::sqrt(std::min({bestValue, leftValue, rightValue})) <= limit;
}

// The raster operations by their definitions.
Colour referenceOperation(RasterOp op, Colour pen, Colour old) {
  Colour result = 0;
  switch (op) {
    case RasterOp::Black:
      result = 0;
      break;
    case RasterOp::NotMergePen:
      result = ~(old | pen);
      break;
    case RasterOp::MaskNotPen:
      result = old & ~pen;
      break;
    case RasterOp::NotCopyPen:
      result = ~pen;
      break;
    case RasterOp::MaskPenNot:
      result = pen & ~old;
      break;
    case RasterOp::Not:
      result = ~old;
      break;
    case RasterOp::XorPen:
      result = old ^ pen;
      break;
    case RasterOp::NotMaskPen:
      result = ~(old & pen);
      break;
    case RasterOp::MaskPen:
      result = old & pen;
      break;
    case RasterOp::NotXorPen:
      result = ~(old ^ pen);
      break;
    case RasterOp::Nop:
      result = old;
      break;
    case RasterOp::MergeNotPen:
      result = old | ~pen;
      break;
    case RasterOp::CopyPen:
      result = pen;
      break;
    case RasterOp::MergePenNot:
      result = pen | ~old;
      break;
    case RasterOp::MergePen:
      result = old | pen;
      break;
    case RasterOp::White:
      result = ~0u;
      break;
  }
  // Operations that complement set the top byte; masking keeps the result a 24-bit colour like the
  // surface's own.
  return result & 0xFFFFFFu;
}

// What drawing the outline must leave: every pixel whose centre lies within penWidth / 2 of the ideal
// ellipse changes once.
struct Expected {
  std::vector<Colour> pixels;
  PixelRect touched;
};

Expected referenceDraw(int width, int height, const std::vector<Colour>& before, const Ellipse& ellipse,
                       Colour colour, RasterOp op) {
  // Pen widths below 1 draw as 1: pen 0 gives a halfPen of 0.5, and pen 8 gives 4.
  const double halfPen = std::max(ellipse.penWidth, 1) / 2.0;
  // kInvalidColour draws as black, and any other colour loses its top byte, as the invalid-colour
  // test also requires of drawEllipse.
  const Colour pen = colour == kInvalidColour ? 0 : colour & 0xFFFFFFu;
  Expected expected{before, {}};
  // Starting with left at width and right at 0 means left < right holds only once a pixel has
  // changed; otherwise touched keeps its value-initialised rectangle.
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel (x, y) counts as the point with those integer coordinates, measured from the centre,
      // and the semi-axes count by their magnitude.
      const double px = static_cast<double>(x - ellipse.centreX);
      const double py = static_cast<double>(y - ellipse.centreY);
      if (!referenceWithin(std::fabs(ellipse.semiX), std::fabs(ellipse.semiY), px, py, halfPen)) continue;
      Colour& pixel = expected.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x)];
      pixel = referenceOperation(op, pen, pixel);
      left = std::min(left, x);
      // Right and bottom are one past the last changed pixel.
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (left < right) expected.touched = {left, top, right, bottom};
  return expected;
}

void expectSameRect(const PixelRect& actual, const PixelRect& expected) {
  // For an empty expectation any empty rectangle will do, and its corners aren't compared.
  if (expected.empty()) {
    EXPECT_TRUE(actual.empty());
    return;
  }
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
}

// Reports how many pixels differ and where the first one is.
void expectSamePixels(const std::vector<Colour>& actual, const std::vector<Colour>& expected, int width) {
  ASSERT_EQ(actual.size(), expected.size());
  std::size_t differing = 0;
  std::size_t first = 0;
  // Walks backwards so that first ends at the lowest differing index.
  for (std::size_t i = actual.size(); i-- > 0;) {
    if (actual[i] == expected[i]) continue;
    ++differing;
    first = i;
  }
  const auto w = static_cast<std::size_t>(width);
  // The message is only built when the check fails, so first then indexes a real differing pixel.
  // Its index splits into x = first % width and y = first / width.
  EXPECT_EQ(differing, 0u) << "first at (" << first % w << ", " << first / w << "): " << std::hex
                           << actual[first] << " instead of " << expected[first];
}

struct OutlineCase {
  std::string name;
  int width;
  int height;
  Ellipse ellipse;
  RasterOp op = RasterOp::NotXorPen;
  Colour colour = 0x3A7C15u;
};

void checkAgainstReference(const std::vector<OutlineCase>& cases) {
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = noiseSurface(c.width, c.height);
    // The reference works on a copy of the pixels taken before drawEllipse changes the surface.
    const Expected expected = referenceDraw(c.width, c.height, pixelsOf(surface), c.ellipse, c.colour, c.op);
    const PixelRect touched = surface.drawEllipse(c.ellipse, c.colour, c.op);
    expectSamePixels(pixelsOf(surface), expected.pixels, c.width);
    expectSameRect(touched, expected.touched);
  }
}

Ellipse ellipse(std::int64_t x, std::int64_t y, double semiX, double semiY, int penWidth) {
  return {x, y, semiX, semiY, penWidth};
}

TEST(SurfaceOutline, RunShapesMatchTheReference) {
  std::vector<OutlineCase> cases;
  // Aspects 1 to 16 give a semiX from 25 down to 25 / 16 = 1.5625 against a semiY of 25. Each
  // shape is placed inside the surface, across the left edge with a centre x of 0 to 3, and with
  // its centre above the top.
  for (int aspect = 1; aspect <= 16; ++aspect) {
    const double semiX = 25.0 / aspect;
    const std::string name = "radius 25 aspect " + std::to_string(aspect);
    cases.push_back({name + " inside", 72, 72, ellipse(36, 35, semiX, 25, 8)});
    cases.push_back({name + " on the left edge", 40, 72, ellipse(aspect % 4, 36, semiX, 25, 8)});
    cases.push_back({name + " above the top", 72, 40, ellipse(30, -2, semiX, 25, 8)});
  }
  cases.push_back({"radius 15 inside", 48, 48, ellipse(24, 24, 15, 15, 8)});
  cases.push_back({"radius 15 across the top", 60, 30, ellipse(-5, 0, 15, 15, 8)});
  cases.push_back({"radius 15 across the right edge", 30, 48, ellipse(33, 20, 15, 15, 8)});
  checkAgainstReference(cases);
}

TEST(SurfaceOutline, OtherShapesAndPensMatchTheReference) {
  // Covers odd and even pens, pen 0, very flat and very small ellipses, zero and negative
  // semi-axes, centres one pixel either side of each edge, and ellipses far larger than the
  // surface.
  checkAgainstReference({
      {"odd pen 1", 40, 40, ellipse(20, 20, 12, 12, 1)},
      {"pen 2", 40, 40, ellipse(20, 20, 12.5, 9, 2)},
      {"odd pen 3", 40, 40, ellipse(19, 21, 7.25, 13, 3)},
      {"odd pen 7", 48, 48, ellipse(24, 24, 17, 10.5, 7)},
      {"odd pen 9", 48, 48, ellipse(24, 24, 6, 19, 9)},
      {"pen 0 draws as 1", 40, 40, ellipse(20, 20, 12, 12, 0)},
      {"aspect below 1", 72, 40, ellipse(36, 20, 25, 25 * 0.3, 8)},
      {"aspect 0.05", 72, 24, ellipse(36, 12, 25, 1.25, 8)},
      {"radius 40", 100, 100, ellipse(50, 50, 40, 40, 8)},
      {"radius 3.7", 20, 20, ellipse(10, 10, 3.7, 3.7, 8)},
      {"radius 0.5", 12, 12, ellipse(6, 6, 0.5, 0.5, 3)},
      {"a semi-axis 0 is a segment", 40, 40, ellipse(20, 20, 0, 12, 4)},
      {"a flat segment", 40, 24, ellipse(20, 12, 13.5, 0, 5)},
      {"both 0 is a disc", 20, 20, ellipse(10, 10, 0, 0, 8)},
      {"tiny semi-axes", 20, 20, ellipse(10, 10, 1e-12, 3e-300, 7)},
      {"negative semi-axes count by magnitude", 40, 40, ellipse(20, 20, -9, -14, 8)},
      {"one pixel past the right edge", 40, 40, ellipse(24, 20, 12, 12, 8)},
      {"up to the right edge", 40, 40, ellipse(23, 20, 12, 12, 8)},
      {"one pixel past the left edge", 40, 40, ellipse(15, 20, 12, 12, 8)},
      {"up to the left edge", 40, 40, ellipse(16, 20, 12, 12, 8)},
      {"one pixel past the bottom edge", 40, 40, ellipse(20, 24, 12, 12, 8)},
      {"near the bottom-right corner", 40, 40, ellipse(38, 41, 12, 9, 8)},
      {"near the top-left corner", 40, 40, ellipse(1, -3, 12, 9, 8)},
      {"wider than the surface", 30, 60, ellipse(15, 30, 25, 20, 8)},
      {"the surface inside the hole", 20, 20, ellipse(10, 10, 30, 30, 8)},
      {"too big to keep, crossing the surface", 64, 48, ellipse(-560, 24, 600, 700, 8)},
      {"too big to keep, inside its hole", 64, 48, ellipse(32, 24, 900, 800, 8)},
      {"too big to keep, a wide pen", 64, 48, ellipse(32, -500, 10, 10, 1100)},
  });
}

TEST(SurfaceOutline, EveryRasterOperationMatchesTheReference) {
  std::vector<OutlineCase> cases;
  // Codes 1 to 16 are cast to RasterOp. Each is drawn whole, cut by the left edge, and with
  // kInvalidColour near the bottom-right corner.
  for (int code = 1; code <= 16; ++code) {
    const auto op = static_cast<RasterOp>(code);
    cases.push_back({"operation " + std::to_string(code), 48, 48, ellipse(24, 24, 18, 12, 8), op, 0xC3A50Fu});
    cases.push_back({"operation " + std::to_string(code) + " cut at the left", 48, 48,
                     ellipse(3, 24, 18, 12, 8), op, 0x5A0FF0u});
    cases.push_back({"operation " + std::to_string(code) + " with the invalid colour", 48, 48,
                     ellipse(40, 44, 18, 12, 8), op, kInvalidColour});
  }
  checkAgainstReference(cases);
}

TEST(SurfaceOutline, InvalidColourDrawsABlackPenAndTheTopByteIsIgnored) {
  const struct {
    const char* name;
    Colour colour;
    Colour drawsAs;
  } cases[] = {
      {"invalid colour", kInvalidColour, 0x000000u},
      {"top byte set", 0x7F123456u, 0x123456u},
      {"all but the top bit", 0x7FFFFFFFu, 0xFFFFFFu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface drawn = noiseSurface(40, 40);
    Surface expected = noiseSurface(40, 40);
    // Drawing with the given colour must match drawing with drawsAs on an equal noise surface:
    // 0x7FFFFFFF loses its top byte and draws as 0xFFFFFF.
    drawn.drawEllipse(ellipse(20, 20, 10, 14, 8), c.colour, RasterOp::NotXorPen);
    expected.drawEllipse(ellipse(20, 20, 10, 14, 8), c.drawsAs, RasterOp::NotXorPen);
    expectSamePixels(pixelsOf(drawn), pixelsOf(expected), 40);
  }
}

TEST(SurfaceOutline, NotXorPenTwiceRestoresThePicture) {
  const Ellipse cases[] = {
      ellipse(36, 36, 25, 25, 8), ellipse(0, 30, 25.0 / 3, 25, 8), ellipse(70, 70, 25.0 / 16, 25, 8),
      ellipse(-5, 1, 15, 15, 8),  ellipse(40, -10, 30, 12, 5),     ellipse(-600, 36, 650, 700, 8),
  };
  for (const Ellipse& e : cases) {
    SCOPED_TRACE(testing::Message() << "at " << e.centreX << ", " << e.centreY << " semi-axes " << e.semiX
                                    << ", " << e.semiY);
    Surface surface = noiseSurface(72, 72);
    const std::vector<Colour> before = pixelsOf(surface);
    // NotXorPen gives ~(old ^ pen), and ~(~(old ^ pen) ^ pen) = old, so a second equal draw
    // restores every pixel that the first draw changed once.
    surface.drawEllipse(e, 0x2468ACu, RasterOp::NotXorPen);
    // The first draw must change something, or the restore would prove nothing.
    EXPECT_TRUE(pixelsOf(surface) != before);
    surface.drawEllipse(e, 0x2468ACu, RasterOp::NotXorPen);
    expectSamePixels(pixelsOf(surface), before, 72);
  }
}

// More shapes, and more windows of them cut by the surface's edges, than the cache keeps: those worked out
// again after it forgets them must be the same.
TEST(SurfaceOutline, ShapesStayTheSameWhenTheCacheForgetsThem) {
  // A 6-pixel-wide surface with centres from -10 to 15 cuts the shapes in many different windows.
  // The 200 shapes have a semiX from 3 to 9.21875 in steps of 1/32, which makes 5200 draws a pass.
  Surface surface = noiseSurface(6, 40);
  const std::vector<Colour> before = pixelsOf(surface);
  for (int pass = 0; pass < 2; ++pass) {
    for (int shape = 0; shape < 200; ++shape) {
      for (int x = -10; x < 16; ++x) {
        // The colour depends on shape and position. XorPen with an equal colour twice cancels in
        // whatever order the draws come, so the second pass restores the picture only if every
        // shape is drawn as it was in the first.
        const Colour colour = static_cast<Colour>(shape) * 0x9E3779u + static_cast<Colour>(x) * 0x85EBCAu;
        surface.drawEllipse(ellipse(x, 20, 3 + shape * 0.03125, 9, 3), colour, RasterOp::XorPen);
      }
    }
    // After the first pass the picture must differ; after the second it must match.
    EXPECT_EQ(pixelsOf(surface) == before, pass == 1);
  }
}

TEST(SurfaceOutline, OutlinesWhollyOffTheSurfaceTouchNothing) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    const char* name;
    Ellipse ellipse;
  } cases[] = {
      {"far left", ellipse(-734169, 20, 25, 25, 8)},
      {"just left", ellipse(-30, 20, 25, 25, 8)},
      {"just right", ellipse(69, 20, 25, 25, 8)},
      {"just above", ellipse(20, -30, 25, 25, 8)},
      {"far below", ellipse(20, 74697, 15, 15, 8)},
      {"largest centre", ellipse(kMax, kMax, 25, 25, 8)},
      {"smallest centre", ellipse(kMin, kMin, 25, 25, 8)},
      {"huge and far", ellipse(kMin, 20, 1e300, 1e300, 8)},
      {"infinite semi-axis", ellipse(20, 20, kInfinity, 25, 8)},
      {"not a number", ellipse(20, 20, std::nan(""), 25, 8)},
      {"the surface in the hole of a huge one", ellipse(20, 20, 1e15, 1e15, 8)},
  };
  // Centres far away or at the int64 limits, infinite or NaN semi-axes, and rings whose hole holds
  // the whole surface must all return an empty rectangle and change no pixel.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = noiseSurface(40, 40);
    const std::vector<Colour> before = pixelsOf(surface);
    EXPECT_TRUE(surface.drawEllipse(c.ellipse, 0x123456u, RasterOp::NotXorPen).empty());
    expectSamePixels(pixelsOf(surface), before, 40);
  }
}

TEST(Surface, PixelReadsOffTheSurfaceGiveTheInvalidColour) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The picture has the same size as the noise surface, so picture[y * 30 + x] is pixel (x, y):
  // (29, 19) is 599 and (7, 3) is 97.
  const Surface surface = noiseSurface(30, 20);
  const std::vector<Colour> picture = noisePicture(30, 20);
  const struct {
    std::int64_t x;
    std::int64_t y;
    Colour expected;
  } cases[] = {
      {0, 0, picture[0]},      {29, 19, picture[599]},    {7, 3, picture[97]},
      {30, 0, kInvalidColour}, {0, 20, kInvalidColour},   {-1, 0, kInvalidColour},
      {0, -1, kInvalidColour}, {kMax, 0, kInvalidColour}, {kMin, kMin, kInvalidColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(surface.pixel(c.x, c.y), c.expected);
  }
}

TEST(Surface, PaintsThePictureAtItsOwnSizeClipped) {
  const struct {
    const char* name;
    int pictureWidth;
    int pictureHeight;
  } cases[] = {{"larger", 50, 40}, {"smaller", 12, 9}, {"wider, shorter", 50, 9}, {"empty", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Colour> picture = noisePicture(c.pictureWidth, c.pictureHeight);
    Surface surface(30, 20, 0xABCDEFu);
    surface.paint(picture.data(), c.pictureWidth, c.pictureHeight);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        const bool covered = x < c.pictureWidth && y < c.pictureHeight;
        const Colour expected =
            covered ? picture[static_cast<std::size_t>(y * c.pictureWidth + x)] : 0xABCDEFu;
        ASSERT_EQ(surface.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(Surface, AnEmptySurfaceHasNothingToDrawOrRead) {
  // Zero or negative sizes give a surface with no pixels. Nothing is drawn, even by an ellipse
  // whose ring would cover it, and pixel(0, 0) is kInvalidColour.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, -3}}) {
    SCOPED_TRACE(testing::Message() << width << " by " << height);
    Surface surface(width, height, 0x123456u);
    EXPECT_TRUE(surface.drawEllipse(ellipse(0, 0, 5, 5, 8), 0x123456u, RasterOp::NotXorPen).empty());
    EXPECT_TRUE(surface.drawEllipse(ellipse(0, 0, 900, 900, 8), 0x123456u, RasterOp::NotXorPen).empty());
    EXPECT_EQ(surface.pixel(0, 0), kInvalidColour);
  }
}

TEST(Surface, FillsWithTheLow24BitsOfTheColour) {
  // The top byte of the colour is dropped, both at construction and in fill.
  Surface surface(5, 4, 0xFF010203u);
  EXPECT_EQ(surface.pixel(4, 3), 0x010203u);
  surface.fill(0x12FFFFFFu);
  EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(surface.pixel(4, 3), 0xFFFFFFu);
}

}  // namespace
}  // namespace vorn
