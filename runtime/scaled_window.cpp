/*
 * Implements the unit, ScaleMode and Circle-argument rules that ScaledWindow declares; the client
 * area's size comes from the derived window's clientWidth and clientHeight.
 */
#include "runtime/scaled_window.h"

namespace vorn {
namespace {

constexpr std::int32_t kScaleTwips = 1;
constexpr std::int32_t kScalePixels = 3;

}  // namespace

// unitsPerPixel_ starts at twipsPerPixel, so the unit is the twip until put_ScaleMode(3).
ScaledWindow::ScaledWindow(int twipsPerPixel, PenStyle pen)
    : pen_(pen), twipsPerPixel_(twipsPerPixel), unitsPerPixel_(twipsPerPixel) {}

void ScaledWindow::AddRef() { ++references_; }

void ScaledWindow::Release() { --references_; }

Status ScaledWindow::put_ScaleMode(std::int32_t mode) {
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

Status ScaledWindow::get_ScaleWidth(float* width) { return inUnits(clientWidth(), width); }

Status ScaledWindow::get_ScaleHeight(float* height) { return inUnits(clientHeight(), height); }

Status ScaledWindow::inUnits(int pixels, float* length) const {
  if (length == nullptr) return kNullPointer;
  *length = static_cast<float>(pixels * unitsPerPixel_);
  return kOk;
}

Status ScaledWindow::circleStatus(float start, float end) const {
  // A start or end other than 0 is checked first, so it wins over a bad draw mode.
  if (start != 0 || end != 0) return kInvalidProcedureCall;
  if (pen_.drawMode < 1 || pen_.drawMode > 16) return kInvalidPropertyValue;
  return kOk;
}

ScaledWindow::CircleInPixels ScaledWindow::circleInPixels(std::uint16_t flags, float x, float y, float radius,
                                                          float aspect, double farPixel) const {
  const double semiAxis = std::fabs(inPixels(radius));
  CircleInPixels circle{nearestPixel(x, farPixel), nearestPixel(y, farPixel), semiAxis, semiAxis};
  if ((flags & kCircleAspectGiven) != 0 && aspect != 0) {
    const double magnitude = std::fabs(static_cast<double>(aspect));
    // Radius 100 with aspect 2 gives semiX 50 and semiY 100; aspect -0.5 gives semiX 100 and semiY
    // 50.
    if (magnitude > 1) {
      circle.semiX = semiAxis / magnitude;
    } else {
      circle.semiY = semiAxis * magnitude;
    }
  }
  return circle;
}

}  // namespace vorn
