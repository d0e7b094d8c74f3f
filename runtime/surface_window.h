#pragma once

#include <cstdint>
#include <functional>

#include "drawing_window/window.h"
#include "runtime/surface.h"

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

// A FormWindow over a Surface. The unit starts as the twip and ScaleMode 3 makes it the pixel; ScaleMode 1
// brings the twip back, and any other mode fails with kInvalidPropertyValue. A coordinate is taken to pixels
// and then to the nearest pixel, halves to even; pixel (i, j) sits at (i, j). A non-finite coordinate lies
// nowhere: Point gives kInvalidColour there and Circle draws nothing. Coordinates beyond 2^40 pixels count as
// 2^40 pixels, still far off any surface.
//
// Circle draws the whole outline only: a start or end other than 0 fails with kInvalidProcedureCall. The
// radius and the aspect count by their magnitudes. With flag kCircleAspectGiven and an aspect a other than
// 0, a > 1 makes the radius the vertical semi-axis and radius / a the horizontal one, a < 1 makes it the
// horizontal semi-axis and radius * a the vertical one. The pen is drawWidth pixels wide in any unit; a
// drawMode outside 1..16 makes Circle fail with kInvalidPropertyValue. A null out-parameter fails with
// kNullPointer.
//
// After every outline drawn, onDrawn (if set) receives the rectangle that changed, so that a real window
// can show it before Circle returns. AddRef and Release only count: the window belongs to its creator.
class SurfaceWindow final : public FormWindow {
 public:
  static constexpr int kTwipsPerPixel = 15;

  SurfaceWindow(Surface& surface, PenStyle pen, std::function<void(const PixelRect&)> onDrawn = {});

  void AddRef() override;
  void Release() override;
  int references() const { return references_; }

  Status put_ScaleMode(std::int32_t mode) override;
  Status get_ScaleWidth(float* width) override;
  Status get_ScaleHeight(float* height) override;
  Status Point(float x, float y, Colour* colour) override;
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override;

 private:
  Surface& surface_;
  PenStyle pen_;
  std::function<void(const PixelRect&)> onDrawn_;
  int references_ = 0;
  double unitsPerPixel_ = kTwipsPerPixel;
};

}  // namespace vorn
