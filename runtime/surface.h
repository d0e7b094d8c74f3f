#pragma once

#include <cstdint>
#include <vector>

#include "drawing_window/window.h"
#include "runtime/outline_cache.h"

namespace vorn {

// The sixteen binary raster operations of the Windows graphics layer, by their R2_ codes.
enum class RasterOp : std::uint8_t {
  Black = 1,
  NotMergePen = 2,
  MaskNotPen = 3,
  NotCopyPen = 4,
  MaskPenNot = 5,
  Not = 6,
  XorPen = 7,
  NotMaskPen = 8,
  MaskPen = 9,
  NotXorPen = 10,
  Nop = 11,
  MergeNotPen = 12,
  CopyPen = 13,
  MergePenNot = 14,
  MergePen = 15,
  White = 16,
};

// The colour that a read off the surface gives. Drawn with, it makes a black pen.
inline constexpr Colour kInvalidColour = 0xFFFFFFFFu;

// A half-open pixel rectangle: left <= x < right, top <= y < bottom.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
};

// A wide-pen ellipse outline to draw: the centre pixel, the two semi-axes in pixels, the pen width.
struct Ellipse {
  std::int64_t centreX = 0;
  std::int64_t centreY = 0;
  double semiX = 0;
  double semiY = 0;
  int penWidth = 1;
};

// The client area's pixels, 0x00BBGGRR, row by row from the top-left corner. The top byte of every pixel
// stays 0: colours stored or drawn keep only their low 24 bits.
class Surface {
 public:
  Surface(int width, int height, Colour fill);  // width, height >= 0

  int width() const { return width_; }
  int height() const { return height_; }
  const Colour* pixels() const { return pixels_.data(); }

  void fill(Colour colour);
  // Paints a picture with its top-left corner at (0, 0), at its own size, clipped to the surface.
  void paint(const Colour* picture, int pictureWidth, int pictureHeight);

  // The pixel at (x, y); kInvalidColour off the surface.
  Colour pixel(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
  }

  // Draws the outline with the raster operation applied once to every pixel whose centre lies within
  // penWidth / 2 of the ideal ellipse (the rule of EllipseOutline), clipped to the surface. The pen is the
  // colour's low 24 bits, but kInvalidColour draws a black pen. Negative semi-axes count by their magnitude,
  // a pen width below 1 as 1; non-finite semi-axes draw nothing. Returns the rectangle of the pixels it
  // touched (empty if none). An outline wholly off the surface costs a bounding-box test, wherever it lies.
  PixelRect drawEllipse(const Ellipse& ellipse, Colour colour, RasterOp op);

 private:
  // An outline piece reads and writes whole lanes past the end of its run (leaving those pixels as they
  // were), so the pixels have this much room after the last.
  static constexpr int kPadding = kPieceLanes;

  int width_;
  int height_;
  std::vector<Colour> pixels_;
  OutlineCache outlines_;
};

}  // namespace vorn
