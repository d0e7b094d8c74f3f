/*
 * Tests SurfaceWindow, which gives a Surface a scale mode, a stored PenStyle and an optional
 * callback that is told the PixelRect each outline changed. Only modes 1 and 3 are accepted, and
 * in these tests there are 15 twips to a pixel, so mode 1 gives a 40 by 30 surface a client size
 * of 600 by 450. Point and Circle turn their float arguments into pixels, rounding halves to even.
 * Circle must draw exactly what Surface::drawEllipse draws for the matching Ellipse with the pen's
 * width and mode. It refuses arcs and bad modes without drawing, and draws nothing for non-finite
 * or far-off arguments.
 */
#include "runtime/surface_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vorn {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
// Width 8 and mode 10, which the Circle cases match with a pen width of 8 and RasterOp::NotXorPen.
constexpr PenStyle kPen{8, 10};

// Every pixel tells where it is: x in the low byte, y in the next.
Surface coordinateSurface(int width, int height) {
  Surface surface(width, height, 0);
  std::vector<Colour> picture;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.push_back(static_cast<Colour>(x | (y << 8)));
  }
  surface.paint(picture.data(), width, height);
  return surface;
}

std::vector<Colour> pixelsOf(const Surface& surface) {
  return {surface.pixels(),
          surface.pixels() + static_cast<std::ptrdiff_t>(surface.width()) * surface.height()};
}

TEST(SurfaceWindow, ScaleModeSetsTheUnitOfTheClientSize) {
  Surface surface(40, 30, 0);
  SurfaceWindow window(surface, kPen);
  const struct {
    const char* name;
    std::int32_t mode;
    Status status;
    float width;
    float height;
  } steps[] = {
      {"pixels", 3, kOk, 40, 30},
      {"twips again", 1, kOk, 600, 450},
      {"user scale is refused", 0, kInvalidPropertyValue, 600, 450},
      {"points are refused", 2, kInvalidPropertyValue, 600, 450},
      {"pixels once more", 3, kOk, 40, 30},
      {"characters are refused", 4, kInvalidPropertyValue, 40, 30},
      {"centimetres are refused", 7, kInvalidPropertyValue, 40, 30},
      {"a negative mode is refused", -3, kInvalidPropertyValue, 40, 30},
  };
  float width = 0;
  float height = 0;
  ASSERT_EQ(window.get_ScaleWidth(&width), kOk);
  ASSERT_EQ(window.get_ScaleHeight(&height), kOk);
  EXPECT_EQ(width, 600);  // twips at the start
  EXPECT_EQ(height, 450);
  // The steps run in order on one window. A refused mode returns kInvalidPropertyValue and keeps
  // the previous unit, so the sizes after it repeat those of the step before.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(window.put_ScaleMode(step.mode), step.status);
    ASSERT_EQ(window.get_ScaleWidth(&width), kOk);
    ASSERT_EQ(window.get_ScaleHeight(&height), kOk);
    EXPECT_EQ(width, step.width);
    EXPECT_EQ(height, step.height);
  }
}

TEST(SurfaceWindow, PointTakesTheNearestPixelHalvesToEven) {
  Surface surface = coordinateSurface(10, 8);
  SurfaceWindow window(surface, kPen);
  const struct {
    const char* name;
    bool pixels;
    float x;
    float y;
    Colour expected;
  } cases[] = {
      {"whole", true, 3, 5, 0x0503},
      {"halves go down to even", true, 2.5f, 4.5f, 0x0402},
      {"halves go up to even", true, 3.5f, 0.5f, 0x0004},
      {"nearest", true, 6.49f, 1.51f, 0x0206},
      {"minus a half is 0", true, -0.5f, -0.5f, 0x0000},
      {"just below minus a half is off", true, -0.51f, 0, kInvalidColour},
      {"one past the last column", true, 10, 0, kInvalidColour},
      {"one below the last row", true, 0, 8, kInvalidColour},
      {"half past the last column is past it", true, 9.5f, 7.4f, kInvalidColour},
      {"twips", false, 45, 30, 0x0203},
      {"twips to a half pixel", false, 22.5f, 52.5f, 0x0402},
      {"far off", true, -734168.75f, 1e30f, kInvalidColour},
      {"infinite", true, kInfinity, 0, kInvalidColour},
      {"not a number", true, 0, kNotANumber, kInvalidColour},
  };
  // Halves go to the even neighbour: 2.5 goes to 2, 3.5 to 4, and -0.5 to 0, which is still on the
  // surface. Meanwhile -0.51 goes to -1, and 9.5 goes to 10, past the last column. In twips, 22.5
  // and 52.5 are 1.5 and 3.5 pixels, so they round to 2 and 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Units change from case to case, so each case sets its own.
    ASSERT_EQ(window.put_ScaleMode(c.pixels ? 3 : 1), kOk);
    Colour colour = 0;
    // Off the surface, Point still returns kOk and reports kInvalidColour through the out
    // parameter.
    EXPECT_EQ(window.Point(c.x, c.y, &colour), kOk);
    EXPECT_EQ(colour, c.expected);
  }
}

// Circle draws what the surface draws for the ellipse that the arguments mean.
TEST(SurfaceWindow, CircleDrawsTheEllipseItsArgumentsMean) {
  const struct {
    const char* name;
    bool pixels;
    std::uint16_t flags;
    float x;
    float y;
    float radius;
    float aspect;
    Ellipse ellipse;
  } cases[] = {
      {"the run's first shape", true, 0x102, 0.0169026f, -2, 25, 2, {0, -2, 12.5, 25, 8}},
      {"aspect 16", true, 0x102, 20, 30, 25, 16, {20, 30, 25.0 / 16, 25, 8}},
      {"the run's second shape", true, 2, -5, -0.0437008f, 15, 0, {-5, 0, 15, 15, 8}},
      {"aspect below 1", true, 0x100, 30, 20, 20, 0.25f, {30, 20, 20, 5, 8}},
      {"aspect 1", true, 0x100, 30, 20, 20, 1, {30, 20, 20, 20, 8}},
      {"aspect without its flag", true, 2, 30, 20, 20, 3, {30, 20, 20, 20, 8}},
      {"flag with aspect 0", true, 0x100, 30, 20, 20, 0, {30, 20, 20, 20, 8}},
      {"negative aspect", true, 0x100, 30, 20, 20, -2, {30, 20, 10, 20, 8}},
      {"negative radius", true, 0, 30, 20, -12, 0, {30, 20, 12, 12, 8}},
      {"halves to even", true, 0, 30.5f, 21.5f, 12, 0, {30, 22, 12, 12, 8}},
      {"twips", false, 0, 450, 300, 375, 0, {30, 20, 25, 25, 8}},
      {"twips with aspect", false, 0x102, 457.5f, 292.5f, 375, 3, {30, 20, 25.0 / 3, 25, 8}},
  };
  // Aspect only counts with the 0x100 flag and a nonzero value. Above 1 it divides the x semi-axis
  // (2 turns 25 into 12.5), and below 1 it multiplies the y one (0.25 turns 20 into 5). Negative
  // aspects and radii count by magnitude. Centres round halves to even, 30.5 to 30 and 21.5 to 22.
  // Twips divide by 15, so 457.5 and 292.5 become 30.5 and 19.5 and round to 30 and 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface drawn = coordinateSurface(60, 40);
    Surface expected = coordinateSurface(60, 40);
    SurfaceWindow window(drawn, kPen);
    ASSERT_EQ(window.put_ScaleMode(c.pixels ? 3 : 1), kOk);
    // After the colour come the arc's start and end, both 0 for a whole outline, and then the
    // aspect.
    EXPECT_EQ(window.Circle(c.flags, c.x, c.y, c.radius, 0x4080C0u, 0, 0, c.aspect), kOk);
    expected.drawEllipse(c.ellipse, 0x4080C0u, RasterOp::NotXorPen);
    EXPECT_TRUE(pixelsOf(drawn) == pixelsOf(expected));
  }
}

TEST(SurfaceWindow, CircleUsesTheStoredPen) {
  // Pen width 0 and modes 13, 7 and 6 must draw as drawEllipse does with the same width and the
  // mode cast to RasterOp.
  const PenStyle pens[] = {{8, 10}, {1, 13}, {3, 7}, {0, 6}};
  for (const PenStyle& pen : pens) {
    SCOPED_TRACE(testing::Message() << "width " << pen.drawWidth << " mode " << int{pen.drawMode});
    Surface drawn = coordinateSurface(60, 40);
    Surface expected = coordinateSurface(60, 40);
    SurfaceWindow window(drawn, pen);
    ASSERT_EQ(window.put_ScaleMode(3), kOk);
    EXPECT_EQ(window.Circle(0, 30, 20, 12, 0x123456u, 0, 0, 0), kOk);
    expected.drawEllipse({30, 20, 12, 12, pen.drawWidth}, 0x123456u, static_cast<RasterOp>(pen.drawMode));
    EXPECT_TRUE(pixelsOf(drawn) == pixelsOf(expected));
  }
}

TEST(SurfaceWindow, CircleFailsWithoutDrawingForWhatItDoesNotDraw) {
  const struct {
    const char* name;
    PenStyle pen;
    float start;
    float end;
    Status status;
  } cases[] = {
      {"an arc", kPen, 0.5f, 2, kInvalidProcedureCall},
      {"an arc from 0", kPen, 0, 3.14f, kInvalidProcedureCall},
      {"an arc to 0", kPen, -1, 0, kInvalidProcedureCall},
      {"raster operation 0", {8, 0}, 0, 0, kInvalidPropertyValue},
      {"raster operation 17", {8, 17}, 0, 0, kInvalidPropertyValue},
  };
  // A nonzero start or end makes an arc and gives kInvalidProcedureCall. Modes 0 and 17 lie
  // outside the 16 raster operations and give kInvalidPropertyValue. In either case no pixel
  // changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = coordinateSurface(60, 40);
    const std::vector<Colour> before = pixelsOf(surface);
    SurfaceWindow window(surface, c.pen);
    ASSERT_EQ(window.put_ScaleMode(3), kOk);
    EXPECT_EQ(window.Circle(0, 30, 20, 12, 0x123456u, c.start, c.end, 0), c.status);
    EXPECT_TRUE(pixelsOf(surface) == before);
  }
}

TEST(SurfaceWindow, CircleSucceedsWithoutDrawingWhereThereIsNothingToDraw) {
  const struct {
    const char* name;
    float x;
    float y;
    float radius;
    float aspect;
  } cases[] = {
      {"far left", -734168.75f, 300, 25, 2},
      {"far below", 10, 74696.5f, 15, 0},
      {"at the float limit", std::numeric_limits<float>::max(), 0, 25, 0},
      {"infinite", -kInfinity, 0, 25, 0},
      {"not a number", 0, kNotANumber, 25, 0},
      {"radius not a number", 30, 20, kNotANumber, 0},
      {"infinite radius", 30, 20, kInfinity, 0},
      {"aspect not a number", 30, 20, 25, kNotANumber},
  };
  // Huge, infinite and NaN positions, radii or aspects must return kOk, leave every pixel
  // unchanged and never call the callback.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface = coordinateSurface(60, 40);
    const std::vector<Colour> before = pixelsOf(surface);
    int calls = 0;
    SurfaceWindow window(surface, kPen, [&calls](const PixelRect&) { ++calls; });
    ASSERT_EQ(window.put_ScaleMode(3), kOk);
    EXPECT_EQ(window.Circle(0x100, c.x, c.y, c.radius, 0x123456u, 0, 0, c.aspect), kOk);
    EXPECT_TRUE(pixelsOf(surface) == before);
    EXPECT_EQ(calls, 0);
  }
}

TEST(SurfaceWindow, TellsWhatChangedAfterEachOutline) {
  Surface surface = coordinateSurface(60, 40);
  std::vector<PixelRect> shown;
  SurfaceWindow window(surface, kPen, [&shown](const PixelRect& rect) { shown.push_back(rect); });
  ASSERT_EQ(window.put_ScaleMode(3), kOk);
  ASSERT_EQ(window.Circle(0, 30, 20, 10, 0x123456u, 0, 0, 0), kOk);
  ASSERT_EQ(window.Circle(0, 2, 38, 10, 0x123456u, 0, 0, 0), kOk);
  ASSERT_EQ(shown.size(), 2u);
  // Radius 10 with pen 8 reaches 14 from the centre. At (30, 20) that spans 16 to 44 and 6 to 34,
  // so right and bottom are 45 and 35. At (2, 38) the outline is clipped to 0 on the left and 40
  // at the bottom, with right 2 + 14 + 1 = 17 and top 24.
  const PixelRect expected[] = {{16, 6, 45, 35}, {0, 24, 17, 40}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i].left, expected[i].left);
    EXPECT_EQ(shown[i].top, expected[i].top);
    EXPECT_EQ(shown[i].right, expected[i].right);
    EXPECT_EQ(shown[i].bottom, expected[i].bottom);
  }
}

TEST(SurfaceWindow, OutParametersMustNotBeNull) {
  Surface surface(4, 4, 0);
  SurfaceWindow window(surface, kPen);
  EXPECT_EQ(window.get_ScaleWidth(nullptr), kNullPointer);
  EXPECT_EQ(window.get_ScaleHeight(nullptr), kNullPointer);
  EXPECT_EQ(window.Point(0, 0, nullptr), kNullPointer);
}

TEST(SurfaceWindow, CountsItsReferences) {
  Surface surface(4, 4, 0);
  SurfaceWindow window(surface, kPen);
  // The count starts at 0, and each AddRef or Release moves it by one.
  EXPECT_EQ(window.references(), 0);
  window.AddRef();
  window.AddRef();
  EXPECT_EQ(window.references(), 2);
  window.Release();
  EXPECT_EQ(window.references(), 1);
  window.Release();
  EXPECT_EQ(window.references(), 0);
}

}  // namespace
}  // namespace vorn
