#pragma once

#include <cstdint>
#include <functional>

#include "drawing_window/window.h"
#include "runtime/surface.h"

namespace vorn {

// The stored drawing properties of a window.
struct PenStyle {
  std::int16_t drawWidth = 1;  // pixels, whatever the unit
  std::uint8_t drawMode = 13;  // an R2_ raster operation code
};

// A FormWindow over a Surface. The unit starts as the twip and ScaleMode 3 makes it the pixel.
// After every outline drawn, onDrawn (if set) receives the rectangle that changed, so that a real window
// can show it before Circle returns.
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
