#pragma once

#include <cstdint>

namespace vorn {

using Status = std::int32_t;   // below zero is a failure
using Colour = std::uint32_t;  // 0x00BBGGRR as a pixel read gives it

// The window operations that the drawing run calls. Every operation returns a status; the out-parameter is
// written only on success. Coordinates and lengths are in the window's current unit.
class FormWindow {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

  // 3 makes the pixel the unit, with the origin at the client area's top-left corner and y downwards.
  virtual Status put_ScaleMode(std::int32_t mode) = 0;
  virtual Status get_ScaleWidth(float* width) = 0;
  virtual Status get_ScaleHeight(float* height) = 0;

  // The colour that the window shows at (x, y) at this moment.
  virtual Status Point(float x, float y, Colour* colour) = 0;

  // Draws an ellipse outline at once, with the window's pen width and raster operation. Flag 0x100 says
  // that aspect is given; start and end 0 mean the whole outline.
  virtual Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start,
                        float end, float aspect) = 0;

 protected:
  ~FormWindow() = default;
};

inline constexpr std::uint16_t kCircleAspectGiven = 0x100;

}  // namespace vorn
