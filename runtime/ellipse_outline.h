#pragma once

namespace vorn {

// Which pixels a wide-pen ellipse outline covers. The pixel at offset (dx, dy) from the centre pixel belongs
// when its centre lies within penWidth / 2 of the ideal curve (x / semiX)^2 + (y / semiY)^2 = 1, by the true
// Euclidean distance; a pixel exactly penWidth / 2 away belongs. A semi-axis of 0 makes the curve a segment,
// two make it a point (the outline is then a disc). A semi-axis below kFlat counts as 0: the curve moves by
// less than kFlat, far below anything that pixel centres on whole coordinates can tell apart.
//
// Every row is symmetric about dx = 0 and holds the offsets of the ellipse grown by penWidth / 2 less those
// of the ellipse shrunk by penWidth / 2. Both regions are convex, so the pixels with dx >= 0 are those with
// inner < dx <= outer for two numbers of the row: at most two runs of pixels per row.
class EllipseOutline {
 public:
  static constexpr double kFlat = 1e-9;

  // The semi-axes are finite and >= 0; the pen width is at least 1.
  EllipseOutline(double semiX, double semiY, int penWidth);

  // Pixels lie only where |dx| <= columnReach() and |dy| <= rowReach().
  double columnReach() const { return semiX_ + halfPen_; }
  double rowReach() const { return semiY_ + halfPen_; }

  // Of row dy, the pixels with |dx| in [nearest, farthest] (whole numbers, 0 <= nearest <= farthest) are
  // those with inner < |dx| <= outer. Both are whole numbers in [nearest - 1, farthest].
  struct RowExtent {
    double inner;
    double outer;
  };
  RowExtent rowExtent(double dy, double nearest, double farthest) const;

 private:
  struct Probe {
    double distance;  // from the pixel centre to the ideal curve
    bool inside;      // strictly inside the ellipse
  };
  Probe probe(double x, double y) const;  // x, y >= 0

  enum class Kind { Segment, Circle, Ellipse };

  double semiX_;
  double semiY_;
  double halfPen_;
  bool majorAlongY_;  // the longer semi-axis is semiY
  double major_;      // the longer semi-axis, and the shorter one
  double minor_;
  Kind kind_;
};

}  // namespace vorn
