#pragma once

#include <functional>

#include "runtime/scaled_window.h"
#include "runtime/surface.h"

namespace vorn {

// A FormWindow over a Surface, with the unit and argument rules of ScaledWindow. Pixel (i, j) sits at
// (i, j). A non-finite coordinate lies nowhere: Point gives kInvalidColour there and Circle draws nothing.
// Coordinates beyond 2^40 pixels count as 2^40 pixels, still far off any surface. Circle's pen is drawWidth
// pixels wide in any unit.
//
// After every outline drawn, onDrawn (if set) receives the rectangle that changed, so that a real window
// can show it before Circle returns.
class SurfaceWindow final : public ScaledWindow {
 public:
  static constexpr int kTwipsPerPixel = 15;

  SurfaceWindow(Surface& surface, PenStyle pen, std::function<void(const PixelRect&)> onDrawn = {});

  Status Point(float x, float y, Colour* colour) override;
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override;

 private:
  int clientWidth() const override { return surface_.width(); }
  int clientHeight() const override { return surface_.height(); }

  Surface& surface_;
  std::function<void(const PixelRect&)> onDrawn_;
};

}  // namespace vorn
