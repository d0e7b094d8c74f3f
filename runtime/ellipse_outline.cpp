#include "runtime/ellipse_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn {
namespace {

// The parameter s of the nearest point on the ellipse (x0/e0)^2 + (x1/e1)^2 = 1, e0 > e1 > 0, to a point off
// it with coordinates y0, y1 > 0 scaled to z0 = y0/e0, z1 = y1/e1, where g = z0^2 + z1^2 - 1. The nearest
// point is (r0 y0 / (s + r0), y1 / (s + 1)) with r0 = (e0/e1)^2, and s is the single root of
// F(s) = (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 - 1 in [z1 - 1, |(r0 z0, z1)| - 1] (Eberly, "Distance
// from a point to an ellipse"). F falls monotonically there, so bisection finds the root to the last bit.
double nearestPointParameter(double r0, double z0, double z1, double g) {
  const double n0 = r0 * z0;
  double low = z1 - 1;
  double high = g < 0 ? 0 : std::hypot(n0, z1) - 1;
  double s = 0;
  constexpr int kIterations = std::numeric_limits<double>::digits - std::numeric_limits<double>::min_exponent;
  for (int i = 0; i < kIterations; ++i) {
    s = (low + high) / 2;
    if (s == low || s == high) break;
    const double ratio0 = n0 / (s + r0);
    const double ratio1 = z1 / (s + 1);
    const double f = ratio0 * ratio0 + ratio1 * ratio1 - 1;
    if (f > 0) {
      low = s;
    } else if (f < 0) {
      high = s;
    } else {
      break;
    }
  }
  return s;
}

// The distance from (y0, y1), y0, y1 >= 0, to the ellipse with semi-axes e0 > e1 > 0 along y0 and y1. The
// points on an axis take the closed forms, so that distances there that are whole numbers come out exact.
double distanceToEllipse(double e0, double e1, double y0, double y1) {
  if (y1 > 0) {
    if (y0 > 0) {
      const double z0 = y0 / e0;
      const double z1 = y1 / e1;
      const double g = z0 * z0 + z1 * z1 - 1;
      if (g == 0) return 0;
      const double ratio = e0 / e1;
      const double r0 = ratio * ratio;
      const double s = nearestPointParameter(r0, z0, z1, g);
      return std::hypot(r0 * y0 / (s + r0) - y0, y1 / (s + 1) - y1);
    }
    return std::fabs(y1 - e1);
  }
  // On the major axis: inside the evolute's cusp the nearest point leaves the axis.
  const double numer0 = e0 * y0;
  const double denom0 = e0 * e0 - e1 * e1;
  if (numer0 < denom0) {
    const double xde0 = numer0 / denom0;
    return std::hypot(e0 * xde0 - y0, e1 * std::sqrt(1 - xde0 * xde0));
  }
  return std::fabs(y0 - e0);
}

// The largest whole number k in [low, high] for which holds(k), given that holds is true on a prefix of them;
// low - 1 if it holds for none.
template <typename Holds>
double largestWhere(double low, double high, Holds holds) {
  if (!holds(low)) return low - 1;
  double good = low;
  double bad = high + 1;
  // The ranges searched are far narrower than 2^64, so 64 halvings always suffice.
  for (int i = 0; i < 64 && bad - good > 1; ++i) {
    const double middle = good + std::floor((bad - good) / 2);
    if (holds(middle)) {
      good = middle;
    } else {
      bad = middle;
    }
  }
  return good;
}

}  // namespace

EllipseOutline::EllipseOutline(double semiX, double semiY, int penWidth)
    : semiX_(semiX < kFlat ? 0 : semiX),
      semiY_(semiY < kFlat ? 0 : semiY),
      halfPen_(penWidth / 2.0),
      majorAlongY_(semiY_ > semiX_),
      major_(std::max(semiX_, semiY_)),
      minor_(std::min(semiX_, semiY_)),
      kind_(minor_ == 0        ? Kind::Segment
            : major_ == minor_ ? Kind::Circle
                               : Kind::Ellipse) {}

EllipseOutline::Probe EllipseOutline::probe(double x, double y) const {
  const double u = majorAlongY_ ? y : x;  // along the major axis
  const double v = majorAlongY_ ? x : y;
  switch (kind_) {
    case Kind::Segment:
      return {u <= major_ ? v : std::hypot(u - major_, v), false};
    case Kind::Circle: {
      const double radius = std::sqrt(u * u + v * v);
      return {std::fabs(radius - major_), radius < major_};
    }
    case Kind::Ellipse:
      break;
  }
  const double z0 = u / major_;
  const double z1 = v / minor_;
  return {distanceToEllipse(major_, minor_, u, v), z0 * z0 + z1 * z1 < 1};
}

EllipseOutline::RowExtent EllipseOutline::rowExtent(double dy, double nearest, double farthest) const {
  const double y = std::fabs(dy);
  const double outer = largestWhere(nearest, farthest, [&](double x) {
    const Probe p = probe(x, y);
    return p.inside || p.distance <= halfPen_;
  });
  double inner = nearest - 1;
  if (outer >= nearest) {
    inner = largestWhere(nearest, outer, [&](double x) {
      const Probe p = probe(x, y);
      return p.inside && !(p.distance <= halfPen_);
    });
  }
  return {inner, outer};
}

}  // namespace vorn
