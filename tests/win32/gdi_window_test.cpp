// The GDI window on an off-screen backing store, run under Wine.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/win32/gdi_window.h"

namespace vorn {
namespace {

// 15 twips to a pixel is the rate at 96 dots per inch, with 1440 twips to the inch.
constexpr int kTwipsPerPixel = 15;
constexpr PenStyle kPen{8, 10};  // the stored DrawWidth and DrawMode: 8 pixels, not-xor-pen
// The store is filled with this colour before drawing, and the outline checks compute the expected
// pixels from it.
constexpr COLORREF kPaper = 0x00D0B090;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Reads row by row, so pixel (x, y) sits at index y x width + x, the layout changedArea decodes.
std::vector<COLORREF> snapshot(const BackingStore& store) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < store.height(); ++y) {
    for (int x = 0; x < store.width(); ++x) pixels.push_back(GetPixel(store.dc(), x, y));
  }
  return pixels;
}

// The smallest rectangle holding every pixel that differs between two snapshots; empty if none does.
RECT changedArea(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after, int width) {
  // The area starts inverted, so the first differing pixel sets all four edges. Any changed pixel
  // makes right at least x + 1, so a right of 0 means nothing changed. For example, index 205 at
  // width 200 is pixel (5, 1), giving {5, 1, 6, 2}.
  RECT area{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), 0, 0};
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const LONG x = static_cast<LONG>(i % static_cast<std::size_t>(width));
    const LONG y = static_cast<LONG>(i / static_cast<std::size_t>(width));
    area = RECT{std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                std::max(area.bottom, y + 1)};
  }
  return area.right == 0 ? RECT{} : area;
}

bool contains(const RECT& outer, const RECT& inner) {
  // An empty inner rectangle counts as contained, so an outline that changed nothing still passes.
  if (inner.left >= inner.right) return true;
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// On a 1016 x 684 store at 15 twips per pixel, the scale is 1016 x 15 = 15240 by 684 x 15 = 10260
// twips; at 12 twips per pixel it is 12192 by 8208. Mode 3 switches to pixels and mode 1 back to
// twips. A rejected mode returns kInvalidPropertyValue and leaves the current unit in force.
TEST(GdiWindowScale, StartsInTwipsAtTheDisplaysRateAndModeThreeMakesThePixelTheUnit) {
  struct Case {
    const char* name;
    int twipsPerPixel;
    std::vector<std::int32_t> modes;
    Status lastStatus;
    float width;
    float height;
  };
  const Case cases[] = {
      {"twips at 96 dpi", 15, {}, kOk, 15240, 10260},
      {"twips at 120 dpi", 12, {}, kOk, 12192, 8208},
      {"pixels", 15, {3}, kOk, 1016, 684},
      {"twips again", 15, {3, 1}, kOk, 15240, 10260},
      {"an unknown mode keeps the unit", 15, {3, 2}, kInvalidPropertyValue, 1016, 684},
      {"mode 0 is no mode", 12, {0}, kInvalidPropertyValue, 12192, 8208},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BackingStore store(1016, 684);
    GdiWindow window(store, kPen, row.twipsPerPixel);
    Status status = kOk;
    // status keeps only the last call's result; with no modes it stays kOk.
    for (const std::int32_t mode : row.modes) status = window.put_ScaleMode(mode);
    EXPECT_EQ(status, row.lastStatus);
    float width = 0;
    float height = 0;
    ASSERT_EQ(window.get_ScaleWidth(&width), kOk);
    ASSERT_EQ(window.get_ScaleHeight(&height), kOk);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
  }
}

TEST(GdiWindowPoint, ReadsTheNearestPixelAndInvalidOffTheStore) {
  BackingStore store(8, 6);
  store.fill(kPaper);
  for (int x = 0; x < 8; ++x) SetPixel(store.dc(), x, 0, RGB(x, 0, 0));
  SetPixel(store.dc(), 7, 5, RGB(0, 0, 75));
  struct Case {
    const char* name;
    bool pixels;
    float x;
    float y;
    COLORREF expected;
  };
  const Case cases[] = {
      {"a pixel", true, 3, 0, RGB(3, 0, 0)},
      {"the last pixel", true, 7, 5, RGB(0, 0, 75)},
      {"a half goes to the even neighbour, down", true, 2.5f, 0, RGB(2, 0, 0)},
      {"a half goes to the even neighbour, up", true, 1.5f, 0, RGB(2, 0, 0)},
      {"below a half", true, 4.49f, 0, RGB(4, 0, 0)},
      {"minus a half is pixel 0", true, -0.5f, 0, RGB(0, 0, 0)},
      {"just left of the store", true, -0.51f, 0, CLR_INVALID},
      {"one past the last column", true, 8, 0, CLR_INVALID},
      {"a half before the width rounds to it", true, 7.5f, 5, CLR_INVALID},
      {"one below the last row", true, 0, 6, CLR_INVALID},
      {"far off", true, -734168.75f, 1e30f, CLR_INVALID},
      {"not a number", true, kNan, 0, CLR_INVALID},
      {"in twips, 15 to the pixel", false, 45, 0, RGB(3, 0, 0)},
      {"in twips, 1.5 pixels", false, 22.5f, 0, RGB(2, 0, 0)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh window for each row, so each one starts in twips.
    GdiWindow window(store, kPen, kTwipsPerPixel);
    if (row.pixels) {
      ASSERT_EQ(window.put_ScaleMode(3), kOk);
    }
    // A sentinel value shows whether Point actually wrote the colour.
    Colour colour = 0x12345678;
    // Off the store, Point still returns kOk and reports CLR_INVALID as the colour.
    ASSERT_EQ(window.Point(row.x, row.y, &colour), kOk);
    EXPECT_EQ(colour, row.expected);
  }
}

TEST(GdiWindowErrors, NullOutParametersAndUnsupportedArgumentsFail) {
  BackingStore store(40, 40);
  store.fill(kPaper);
  const std::vector<COLORREF> before = snapshot(store);
  GdiWindow window(store, kPen, kTwipsPerPixel);
  EXPECT_EQ(window.get_ScaleWidth(nullptr), kNullPointer);
  EXPECT_EQ(window.get_ScaleHeight(nullptr), kNullPointer);
  EXPECT_EQ(window.Point(0, 0, nullptr), kNullPointer);
  // Non-zero values in the two arguments after the colour ask for an arc or a pie, and both are
  // rejected.
  EXPECT_EQ(window.Circle(2, 300, 300, 150, 0, 1, 0, 0), kInvalidProcedureCall) << "an arc";
  EXPECT_EQ(window.Circle(2, 300, 300, 150, 0, 0, -2, 0), kInvalidProcedureCall) << "a pie";
  // DrawMode values 0 and 17 are rejected before anything is drawn.
  for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{17}}) {
    GdiWindow badMode(store, PenStyle{8, mode}, kTwipsPerPixel);
    EXPECT_EQ(badMode.Circle(2, 300, 300, 150, 0, 0, 0, 0), kInvalidPropertyValue)
        << "DrawMode " << int{mode};
  }
  // None of the rejected calls may touch the store.
  EXPECT_EQ(snapshot(store), before) << "nothing was drawn";
}

// An outline's changed pixels against the ideal ellipse: the box of the changed pixels reaches the semi-axis
// plus half the pen on each side of the rounded centre, to within GDI's pixel, and every changed pixel took
// the raster operation exactly once.
TEST(GdiWindowCircle, DrawsTheOutlineAroundTheRoundedCentreWithTheAspectsAxes) {
  struct Case {
    const char* name;
    bool pixels;
    // Flags 0x102 differ from 2 by the bit that makes Circle use the aspect; under flags 2, an
    // aspect of 2 still draws a circle.
    std::uint16_t flags;
    float x;
    float y;
    float radius;
    float aspect;
    int centreX;
    int centreY;
    double semiX;
    double semiY;
    double tolerance = 1.5;
  };
  // Above 1, the aspect makes the radius the vertical semi-axis and the horizontal one radius /
  // aspect, e.g. 25 / 2 = 12.5. Below 1, the radius is horizontal and the vertical semi-axis is
  // radius x aspect. In twips, 1500 and 1515 are pixels 100 and 101, and 225 is 15 pixels.
  const Case cases[] = {
      {"a circle", true, 2, 100, 100, 15, 0, 100, 100, 15, 15},
      {"aspect above 1: the radius is vertical", true, 0x102, 100, 100, 25, 2, 100, 100, 12.5, 25},
      // GDI's wide pen stops short of the tips of an ellipse this narrow.
      {"aspect 16", true, 0x102, 100, 100, 25, 16, 100, 100, 25.0 / 16, 25, 3},
      {"aspect below 1: the radius is horizontal", true, 0x102, 100, 100, 25, 0.5f, 100, 100, 25, 12.5},
      {"aspect 1", true, 0x102, 100, 100, 25, 1, 100, 100, 25, 25},
      {"an aspect without its flag is no aspect", true, 2, 100, 100, 25, 2, 100, 100, 25, 25},
      {"a negative aspect counts by its size", true, 0x102, 100, 100, 25, -2, 100, 100, 12.5, 25},
      {"a negative radius counts by its size", true, 2, 100, 100, -15, 0, 100, 100, 15, 15},
      {"halves to even", true, 2, 100.5f, 99.5f, 15, 0, 100, 100, 15, 15},
      {"a centre near the edge is clipped", true, 2, 0, 199, 15, 0, 0, 199, 15, 15},
      {"in twips", false, 2, 1500, 1515, 225, 0, 100, 101, 15, 15},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BackingStore store(200, 200);
    store.fill(kPaper);
    const std::vector<COLORREF> before = snapshot(store);
    std::vector<RECT> shown;
    // The callback collects each area the window reports as shown; a single Circle must report
    // exactly one.
    GdiWindow window(store, kPen, kTwipsPerPixel, [&shown](const RECT& area) { shown.push_back(area); });
    if (row.pixels) {
      ASSERT_EQ(window.put_ScaleMode(3), kOk);
    }
    constexpr Colour kPenColour = 0x00305070;
    ASSERT_EQ(window.Circle(row.flags, row.x, row.y, row.radius, kPenColour, 0, 0, row.aspect), kOk);
    const std::vector<COLORREF> after = snapshot(store);

    // Not-xor-pen sets a pixel to the inverse of pen xor paper; the mask drops the top byte that ~
    // sets, which GetPixel leaves at 0.
    const COLORREF onceOver = ~(kPenColour ^ kPaper) & 0xFFFFFF;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] != before[i]) {
        ASSERT_EQ(after[i], onceOver) << "pixel " << i % 200 << ", " << i / 200;
      }
    }
    const RECT changed = changedArea(before, after, 200);
    // Half of the 8-pixel pen, 4 pixels, lies on each side of the ideal ellipse.
    const double half = kPen.drawWidth / 2.0;
    const auto expectEdge = [&row](LONG edge, double ideal, const char* which) {
      EXPECT_LE(std::abs(edge - ideal), row.tolerance) << which << " edge " << edge << ", ideally " << ideal;
    };
    // For the plain circle, left is 100 - 15 - 4 + 0.5 = 81.5 and right is 100 + 15 + 4 + 0.5 =
    // 119.5. The clamps to the 200-pixel store matter for the centre at the edge.
    expectEdge(changed.left, std::max(0.0, row.centreX - row.semiX - half + 0.5), "left");
    expectEdge(changed.right, std::min(200.0, row.centreX + row.semiX + half + 0.5), "right");
    expectEdge(changed.top, std::max(0.0, row.centreY - row.semiY - half + 0.5), "top");
    expectEdge(changed.bottom, std::min(200.0, row.centreY + row.semiY + half + 0.5), "bottom");

    // Exactly one shown area, which must cover every changed pixel and lie on the store.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(contains(shown[0], changed)) << "the area shown holds every changed pixel";
    EXPECT_TRUE(contains(RECT{0, 0, 200, 200}, shown[0])) << "the area shown lies on the store";
  }
}

// Not-xor-pen is its own inverse, ~(~(p ^ c) ^ c) = p, so the second outline restores every pixel
// the first changed, whatever colour it held.
TEST(GdiWindowCircle, NotXorPenTwiceRestoresThePixels) {
  BackingStore store(120, 90);
  store.fill(kPaper);
  SetPixel(store.dc(), 60, 30, RGB(1, 2, 3));
  const std::vector<COLORREF> before = snapshot(store);
  GdiWindow window(store, kPen, kTwipsPerPixel);
  ASSERT_EQ(window.put_ScaleMode(3), kOk);
  for (int time = 0; time < 2; ++time) ASSERT_EQ(window.Circle(0x102, 60, 45, 25, 0x00ABCDEF, 0, 0, 3), kOk);
  EXPECT_EQ(snapshot(store), before);
}

// Each outline here lies wholly off the store or has a NaN centre or radius. Circle still returns
// kOk, changes nothing and reports one shown area, which may be empty.
TEST(GdiWindowCircle, OutlinesOffTheStoreDrawNothingAndShowAnEmptyArea) {
  struct Case {
    const char* name;
    float x;
    float y;
    float radius;
  };
  // At x = -21 with radius 15, the pen reaches at most -21 + 15 + 4 = -2, left of pixel 0; a
  // radius of 1e9 passes outside all four corners.
  const Case cases[] = {
      {"the run's farthest centre", -734168.75f, -2, 25}, {"far below", 50, 74696.5f, 15},
      {"just beyond the pen's reach", -15 - 6, 50, 15},   {"a huge radius around the store", 50, 50, 1e9f},
      {"a centre that is not a number", kNan, 50, 15},    {"a radius that is not a number", 50, 50, kNan},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    BackingStore store(100, 100);
    store.fill(kPaper);
    const std::vector<COLORREF> before = snapshot(store);
    std::vector<RECT> shown;
    GdiWindow window(store, kPen, kTwipsPerPixel, [&shown](const RECT& area) { shown.push_back(area); });
    ASSERT_EQ(window.put_ScaleMode(3), kOk);
    ASSERT_EQ(window.Circle(2, row.x, row.y, row.radius, 0, 0, 0, 0), kOk);
    EXPECT_EQ(snapshot(store), before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(contains(RECT{0, 0, 100, 100}, shown[0]));
  }
}

// What Point gives off the client area comes back as a colour: GDI draws CLR_INVALID with a black pen.
TEST(GdiWindowCircle, TheInvalidColourDrawsBlack) {
  BackingStore store(60, 60);
  store.fill(RGB(255, 255, 255));
  GdiWindow window(store, kPen, kTwipsPerPixel);
  ASSERT_EQ(window.put_ScaleMode(3), kOk);
  // CLR_INVALID arrives as a pen colour when a colour read by Point off the store is passed back
  // to Circle.
  ASSERT_EQ(window.Circle(2, 30, 30, 15, CLR_INVALID, 0, 0, 0), kOk);
  // Not-xor-pen over white: black where a black pen goes.
  EXPECT_EQ(GetPixel(store.dc(), 30 + 15, 30), RGB(0, 0, 0));
  // The outline is not filled, so the centre keeps its white.
  EXPECT_EQ(GetPixel(store.dc(), 30, 30), RGB(255, 255, 255));
}

// Two AddRef calls and one Release leave 1, so the count starts at 0.
TEST(GdiWindowReferences, AddRefAndReleaseCount) {
  BackingStore store(4, 4);
  GdiWindow window(store, kPen, kTwipsPerPixel);
  window.AddRef();
  window.AddRef();
  window.Release();
  EXPECT_EQ(window.references(), 1);
}

}  // namespace
}  // namespace vorn
