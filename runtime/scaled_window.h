#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "drawing_window/window.h"

namespace vorn {

// The statuses that the window's operations return.
inline constexpr Status kOk = 0;
inline constexpr Status kInvalidProcedureCall = static_cast<Status>(0x800A0005u);
inline constexpr Status kInvalidPropertyValue = static_cast<Status>(0x800A017Cu);
inline constexpr Status kNullPointer = static_cast<Status>(0x80004003u);

// The stored drawing properties of a window.
struct PenStyle {
  std::int16_t drawWidth = 1;  // pixels, whatever the unit
  std::uint8_t drawMode = 13;  // an R2_ raster operation code
};

// What a FormWindow is whatever it draws on: the counted reference, the unit, coordinates to pixels and the
// rules of Circle's arguments. A window over a client area of pixels derives from it and adds Point and
// Circle.
//
// The unit starts as the twip, twipsPerPixel to the pixel, and ScaleMode 3 makes it the pixel; ScaleMode 1
// brings the twip back, and any other mode fails with kInvalidPropertyValue and keeps the unit. ScaleWidth
// and ScaleHeight give the client area's size in the unit. A null out-parameter fails with kNullPointer.
// AddRef and Release only count: the window belongs to its creator.
class ScaledWindow : public FormWindow {
 public:
  void AddRef() override;
  void Release() override;
  int references() const { return references_; }

  Status put_ScaleMode(std::int32_t mode) override;
  Status get_ScaleWidth(float* width) override;
  Status get_ScaleHeight(float* height) override;

 protected:
  // Circle's centre and semi-axes in pixels.
  struct CircleInPixels {
    std::optional<std::int64_t> centreX;
    std::optional<std::int64_t> centreY;
    double semiX = 0;
    double semiY = 0;
  };

  ScaledWindow(int twipsPerPixel, PenStyle pen);
  ~ScaledWindow() = default;

  const PenStyle& pen() const { return pen_; }

  // A length in the current unit in pixels. The pixel unit skips the division, which would take longer than
  // all the rest of a pixel read.
  double inPixels(float length) const { return unitsPerPixel_ == 1 ? length : length / unitsPerPixel_; }

  // A coordinate in the current unit to the nearest pixel, halves to even; none when not finite. Beyond
  // farPixel pixels (at most 2^51) it counts as farPixel.
  //
  // Adding 1.5 * 2^52 to a double of magnitude at most 2^51 leaves no bits below the unit, so the sum rounds
  // as the processor rounds by default, to nearest with halves to even; taking it away again is exact.
  // (std::nearbyint does the same through a library call, which a run would make 3.2 million times.)
  std::optional<std::int64_t> nearestPixel(float coordinate, double farPixel) const {
    constexpr double kRounder = 6755399441055744.0;  // 1.5 * 2^52
    const double pixels = inPixels(coordinate);
    if (!std::isfinite(pixels)) return std::nullopt;
    return static_cast<std::int64_t>((std::clamp(pixels, -farPixel, farPixel) + kRounder) - kRounder);
  }

  // kOk when Circle may draw: the whole outline (start and end 0) with a raster operation from 1 to 16.
  // Otherwise the status that Circle fails with: kInvalidProcedureCall for a part of the outline, then
  // kInvalidPropertyValue for the raster operation.
  Status circleStatus(float start, float end) const;

  // The outline that Circle's centre, radius and aspect mean. The centre goes to the nearest pixel as
  // nearestPixel takes it. The radius and the aspect count by their magnitudes: with flag kCircleAspectGiven
  // and an aspect a other than 0, a > 1 makes the radius the vertical semi-axis and radius / a the horizontal
  // one, a < 1 makes it the horizontal semi-axis and radius * a the vertical one. Otherwise the outline is a
  // circle.
  CircleInPixels circleInPixels(std::uint16_t flags, float x, float y, float radius, float aspect,
                                double farPixel) const;

 private:
  // The client area's size in pixels.
  virtual int clientWidth() const = 0;
  virtual int clientHeight() const = 0;

  Status inUnits(int pixels, float* length) const;

  PenStyle pen_;
  int twipsPerPixel_;
  double unitsPerPixel_;
  int references_ = 0;
};

}  // namespace vorn
