#include "runtime/win32/gdi_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vorn {
namespace {

constexpr std::int32_t kScaleTwips = 1;
constexpr std::int32_t kScalePixels = 3;

// Positions beyond this many pixels lie far off any client area; clamping them first keeps every box inside
// GDI's coordinate range.
constexpr double kFarPixel = 1 << 24;
// Semi-axes are taken as at most this many pixels: GDI under Wine cannot stroke much larger outlines.
constexpr double kLargestSemiAxis = 1 << 15;

// A length in pixels to the nearest pixel, halves to even (the default rounding mode); none when not finite.
std::optional<int> toPixel(double pixels) {
  if (!std::isfinite(pixels)) return std::nullopt;
  return static_cast<int>(std::nearbyint(std::clamp(pixels, -kFarPixel, kFarPixel)));
}

}  // namespace

GdiWindow::GdiWindow(BackingStore& store, PenStyle pen, int twipsPerPixel,
                     std::function<void(const RECT&)> onDrawn)
    : store_(store),
      pen_(pen),
      twipsPerPixel_(twipsPerPixel),
      onDrawn_(std::move(onDrawn)),
      unitsPerPixel_(twipsPerPixel) {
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

void GdiWindow::AddRef() { ++references_; }

void GdiWindow::Release() { --references_; }

Status GdiWindow::put_ScaleMode(std::int32_t mode) {
  switch (mode) {
    case kScaleTwips:
      unitsPerPixel_ = twipsPerPixel_;
      return kOk;
    case kScalePixels:
      unitsPerPixel_ = 1;
      return kOk;
    default:
      return kInvalidPropertyValue;
  }
}

Status GdiWindow::get_ScaleWidth(float* width) {
  if (width == nullptr) return kNullPointer;
  *width = static_cast<float>(store_.width() * unitsPerPixel_);
  return kOk;
}

Status GdiWindow::get_ScaleHeight(float* height) {
  if (height == nullptr) return kNullPointer;
  *height = static_cast<float>(store_.height() * unitsPerPixel_);
  return kOk;
}

Status GdiWindow::Point(float x, float y, Colour* colour) {
  if (colour == nullptr) return kNullPointer;
  const std::optional<int> column = toPixel(x / unitsPerPixel_);
  const std::optional<int> row = toPixel(y / unitsPerPixel_);
  const bool inside =
      column && row && *column >= 0 && *column < store_.width() && *row >= 0 && *row < store_.height();
  *colour = inside ? static_cast<Colour>(GetPixel(store_.dc(), *column, *row)) : CLR_INVALID;
  return kOk;
}

Status GdiWindow::Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start,
                         float end, float aspect) {
  if (start != 0 || end != 0) return kInvalidProcedureCall;
  if (pen_.drawMode < 1 || pen_.drawMode > 16) return kInvalidPropertyValue;

  const double semiAxis = std::fabs(radius) / unitsPerPixel_;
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
  const std::optional<int> centreX = toPixel(x / unitsPerPixel_);
  const std::optional<int> centreY = toPixel(y / unitsPerPixel_);
  RECT changed{};
  if (centreX && centreY && std::isfinite(semiX) && std::isfinite(semiY)) {
    const int reachX = static_cast<int>(std::ceil(std::min(semiX, kLargestSemiAxis)));
    const int reachY = static_cast<int>(std::ceil(std::min(semiY, kLargestSemiAxis)));
    // GDI strokes the ellipse inscribed in a box whose right and bottom edges are exclusive; under Wine a box
    // from c + 1 - k to c + 1 + k centres the stroke best on the centre pixel c.
    const RECT box{*centreX + 1 - reachX, *centreY + 1 - reachY, *centreX + 1 + reachX,
                   *centreY + 1 + reachY};
    // The pen reaches half its width beyond the box, and a pixel more where GDI rounds outwards.
    const LONG penReach = pen_.drawWidth / 2 + 1;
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
  const HPEN next = CreatePen(PS_SOLID, pen_.drawWidth, colour);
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
