#include "runtime/surface_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vorn {
namespace {

constexpr double kFarPixel = 1099511627776.0;  // 2^40

constexpr std::int32_t kScaleTwips = 1;
constexpr std::int32_t kScalePixels = 3;

// A length in the current unit in pixels. The pixel unit skips the division, which would take longer than all
// the rest of a pixel read.
double inPixels(float length, double unitsPerPixel) {
  return unitsPerPixel == 1 ? length : length / unitsPerPixel;
}

// A coordinate to the nearest pixel, halves to even; none when not finite. Adding 1.5 * 2^52 to a double of
// magnitude at most 2^51 leaves no bits below the unit, so the sum rounds as the processor rounds by default,
// to nearest with halves to even; taking it away again is exact. (std::nearbyint does the same through a
// library call, which the run would make 3.2 million times.)
std::optional<std::int64_t> toPixel(float coordinate, double unitsPerPixel) {
  constexpr double kRounder = 6755399441055744.0;  // 1.5 * 2^52
  const double pixels = inPixels(coordinate, unitsPerPixel);
  if (!std::isfinite(pixels)) return std::nullopt;
  return static_cast<std::int64_t>((std::clamp(pixels, -kFarPixel, kFarPixel) + kRounder) - kRounder);
}

}  // namespace

SurfaceWindow::SurfaceWindow(Surface& surface, PenStyle pen, std::function<void(const PixelRect&)> onDrawn)
    : surface_(surface), pen_(pen), onDrawn_(std::move(onDrawn)) {}

void SurfaceWindow::AddRef() { ++references_; }

void SurfaceWindow::Release() { --references_; }

Status SurfaceWindow::put_ScaleMode(std::int32_t mode) {
  switch (mode) {
    case kScaleTwips:
      unitsPerPixel_ = kTwipsPerPixel;
      return kOk;
    case kScalePixels:
      unitsPerPixel_ = 1;
      return kOk;
    default:
      return kInvalidPropertyValue;
  }
}

Status SurfaceWindow::get_ScaleWidth(float* width) {
  if (width == nullptr) return kNullPointer;
  *width = static_cast<float>(surface_.width() * unitsPerPixel_);
  return kOk;
}

Status SurfaceWindow::get_ScaleHeight(float* height) {
  if (height == nullptr) return kNullPointer;
  *height = static_cast<float>(surface_.height() * unitsPerPixel_);
  return kOk;
}

Status SurfaceWindow::Point(float x, float y, Colour* colour) {
  if (colour == nullptr) return kNullPointer;
  const std::optional<std::int64_t> column = toPixel(x, unitsPerPixel_);
  const std::optional<std::int64_t> row = toPixel(y, unitsPerPixel_);
  *colour = column && row ? surface_.pixel(*column, *row) : kInvalidColour;
  return kOk;
}

Status SurfaceWindow::Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start,
                             float end, float aspect) {
  if (start != 0 || end != 0) return kInvalidProcedureCall;
  if (pen_.drawMode < 1 || pen_.drawMode > 16) return kInvalidPropertyValue;

  const double semiAxis = std::fabs(inPixels(radius, unitsPerPixel_));
  double semiX = semiAxis;
  double semiY = semiAxis;
  if ((flags & kCircleAspectGiven) != 0 && aspect != 0) {
    const double magnitude = std::fabs(static_cast<double>(aspect));
    if (magnitude > 1) {
      semiX = semiAxis / magnitude;
    } else {
      semiY = semiAxis * magnitude;
    }
  }

  const std::optional<std::int64_t> column = toPixel(x, unitsPerPixel_);
  const std::optional<std::int64_t> row = toPixel(y, unitsPerPixel_);
  if (!column || !row) return kOk;
  const PixelRect changed = surface_.drawEllipse({*column, *row, semiX, semiY, pen_.drawWidth}, colour,
                                                 static_cast<RasterOp>(pen_.drawMode));
  if (onDrawn_ && !changed.empty()) onDrawn_(changed);
  return kOk;
}

}  // namespace vorn
