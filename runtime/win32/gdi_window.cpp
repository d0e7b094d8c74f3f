#include "runtime/win32/gdi_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vorn {
namespace {

// Positions beyond this many pixels lie far off any client area; clamping them first keeps every box inside
// GDI's coordinate range.
constexpr double kFarPixel = 1 << 24;
// Semi-axes are taken as at most this many pixels: GDI under Wine cannot stroke much larger outlines.
constexpr double kLargestSemiAxis = 1 << 15;

}  // namespace

GdiWindow::GdiWindow(BackingStore& store, PenStyle pen, int twipsPerPixel,
                     std::function<void(const RECT&)> onDrawn)
    : ScaledWindow(twipsPerPixel, pen), store_(store), onDrawn_(std::move(onDrawn)) {
  previousRop_ = SetROP2(store_.dc(), pen.drawMode);
  previousBrush_ = SelectObject(store_.dc(), GetStockObject(NULL_BRUSH));
}

GdiWindow::~GdiWindow() {
  SetROP2(store_.dc(), previousRop_);
  SelectObject(store_.dc(), previousBrush_);
  if (penHandle_) {
    SelectObject(store_.dc(), previousPen_);
    DeleteObject(penHandle_);
  }
}

Status GdiWindow::Point(float x, float y, Colour* colour) {
  if (colour == nullptr) return kNullPointer;
  const std::optional<std::int64_t> column = nearestPixel(x, kFarPixel);
  const std::optional<std::int64_t> row = nearestPixel(y, kFarPixel);
  const bool inside =
      column && row && *column >= 0 && *column < store_.width() && *row >= 0 && *row < store_.height();
  *colour =
      inside ? static_cast<Colour>(GetPixel(store_.dc(), static_cast<int>(*column), static_cast<int>(*row)))
             : CLR_INVALID;
  return kOk;
}

Status GdiWindow::Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start,
                         float end, float aspect) {
  if (const Status status = circleStatus(start, end); status != kOk) return status;
  const CircleInPixels circle = circleInPixels(flags, x, y, radius, aspect, kFarPixel);
  RECT changed{};
  if (circle.centreX && circle.centreY && std::isfinite(circle.semiX) && std::isfinite(circle.semiY)) {
    const auto centreX = static_cast<int>(*circle.centreX);
    const auto centreY = static_cast<int>(*circle.centreY);
    const auto reachX = static_cast<int>(std::ceil(std::min(circle.semiX, kLargestSemiAxis)));
    const auto reachY = static_cast<int>(std::ceil(std::min(circle.semiY, kLargestSemiAxis)));
    // GDI strokes the ellipse inscribed in a box whose right and bottom edges are exclusive; under Wine a box
    // from c + 1 - k to c + 1 + k centres the stroke best on the centre pixel c.
    const RECT box{centreX + 1 - reachX, centreY + 1 - reachY, centreX + 1 + reachX, centreY + 1 + reachY};
    // The pen reaches half its width beyond the box, and a pixel more where GDI rounds outwards.
    const LONG penReach = pen().drawWidth / 2 + 1;
    changed = RECT{std::max(box.left - penReach, 0L), std::max(box.top - penReach, 0L),
                   std::min(box.right + penReach, static_cast<LONG>(store_.width())),
                   std::min(box.bottom + penReach, static_cast<LONG>(store_.height()))};
    if (changed.left < changed.right && changed.top < changed.bottom) {
      selectPen(colour);
      ::Ellipse(store_.dc(), box.left, box.top, box.right, box.bottom);
    } else {
      changed = RECT{};
    }
  }
  if (onDrawn_) onDrawn_(changed);
  return kOk;
}

void GdiWindow::selectPen(Colour colour) {
  if (penHandle_ && colour == penColour_) return;
  const HPEN next = CreatePen(PS_SOLID, pen().drawWidth, colour);
  const HGDIOBJ replaced = SelectObject(store_.dc(), next);
  if (penHandle_) {
    DeleteObject(penHandle_);
  } else {
    previousPen_ = replaced;
  }
  penHandle_ = next;
  penColour_ = colour;
}

}  // namespace vorn
