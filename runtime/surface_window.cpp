/*
 * Carries out SurfaceWindow's drawing calls on a Surface. ScaledWindow's helpers turn float
 * coordinates into whole pixels, with kFarPixel as the clamp. Point reads one pixel. Circle draws
 * the ellipse with the pen's width and drawMode as the raster operation, then reports the changed
 * rectangle to onDrawn.
 */
#include "runtime/surface_window.h"

#include <utility>

namespace vorn {
namespace {

constexpr double kFarPixel = 1099511627776.0;  // 2^40

}  // namespace

SurfaceWindow::SurfaceWindow(Surface& surface, PenStyle pen, std::function<void(const PixelRect&)> onDrawn)
    : ScaledWindow(kTwipsPerPixel, pen), surface_(surface), onDrawn_(std::move(onDrawn)) {}

Status SurfaceWindow::Point(float x, float y, Colour* colour) {
  if (colour == nullptr) return kNullPointer;
  const std::optional<std::int64_t> column = nearestPixel(x, kFarPixel);
  const std::optional<std::int64_t> row = nearestPixel(y, kFarPixel);
  *colour = column && row ? surface_.pixel(*column, *row) : kInvalidColour;
  return kOk;
}

Status SurfaceWindow::Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start,
                             float end, float aspect) {
  if (const Status status = circleStatus(start, end); status != kOk) return status;
  const CircleInPixels circle = circleInPixels(flags, x, y, radius, aspect, kFarPixel);
  // An unset centre comes from a coordinate that lies nowhere: nothing is drawn, yet the call
  // still succeeds.
  if (!circle.centreX || !circle.centreY) return kOk;
  const PixelRect changed =
      surface_.drawEllipse({*circle.centreX, *circle.centreY, circle.semiX, circle.semiY, pen().drawWidth},
                           colour, static_cast<RasterOp>(pen().drawMode));
  // Only a non-empty change is reported, so onDrawn never receives an empty rectangle.
  if (onDrawn_ && !changed.empty()) onDrawn_(changed);
  return kOk;
}

}  // namespace vorn
