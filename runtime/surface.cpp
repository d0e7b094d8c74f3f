#include "runtime/surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "runtime/ellipse_outline.h"

namespace vorn {
namespace {

constexpr Colour kRgb = 0x00FFFFFFu;

// Every raster operation, per pixel: new = (old & andMask) ^ xorMask.
struct RasterMasks {
  Colour andMask;
  Colour xorMask;
};

// An R2_ code less one is the operation's truth table: bit 2p + d holds the result for pen bit p and pixel
// bit d. For a fixed pen bit p the result is (d & (f(p,0) ^ f(p,1))) ^ f(p,0), so each mask takes, bit by
// bit, the pen's half of the table where the pen bit is 1 and the other half where it is 0. The top byte of
// both masks is 0, so the top byte of every pixel stays 0.
RasterMasks rasterMasks(RasterOp op, Colour pen) {
  const unsigned table = static_cast<unsigned>(op) - 1u;
  const auto bit = [table](unsigned index) { return ((table >> index) & 1u) != 0; };
  const auto where = [pen](bool forPenOne, bool forPenZero) {
    return ((forPenOne ? pen : 0u) | (forPenZero ? ~pen : 0u)) & kRgb;
  };
  return {where(bit(2) != bit(3), bit(0) != bit(1)), where(bit(2), bit(0))};
}

void applyRun(Colour* pixel, std::int32_t count, RasterMasks masks) {
  for (std::int32_t i = 0; i < count; ++i) pixel[i] = (pixel[i] & masks.andMask) ^ masks.xorMask;
}

// Applies the operation to clipped runs of pixels and gathers the rectangle that they cover.
class RunPainter {
 public:
  RunPainter(Colour* pixels, int width, RasterMasks masks) : pixels_(pixels), width_(width), masks_(masks) {}

  // The pixels left <= x < right of the row, all on the surface.
  void paint(int row, int left, int right) {
    if (left >= right) return;
    applyRun(pixels_ + static_cast<std::ptrdiff_t>(row) * width_ + left, right - left, masks_);
    touched_.left = std::min(touched_.left, left);
    touched_.right = std::max(touched_.right, right);
    touched_.top = std::min(touched_.top, row);
    touched_.bottom = row + 1;
  }

  PixelRect touched() const { return touched_.empty() ? PixelRect{} : touched_; }

 private:
  Colour* pixels_;
  int width_;
  RasterMasks masks_;
  PixelRect touched_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0, 0};
};

}  // namespace

Surface::Surface(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill & kRgb) {}

void Surface::fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour & kRgb); }

void Surface::paint(const Colour* picture, int pictureWidth, int pictureHeight) {
  const int columns = std::clamp(pictureWidth, 0, width_);
  const int rows = std::clamp(pictureHeight, 0, height_);
  for (int row = 0; row < rows; ++row) {
    const Colour* from = picture + static_cast<std::ptrdiff_t>(row) * pictureWidth;
    Colour* to = pixels_.data() + static_cast<std::ptrdiff_t>(row) * width_;
    for (int column = 0; column < columns; ++column) to[column] = from[column] & kRgb;
  }
}

Colour Surface::pixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

PixelRect Surface::drawEllipse(const Ellipse& ellipse, Colour colour, RasterOp op) {
  const double semiX = std::fabs(ellipse.semiX);
  const double semiY = std::fabs(ellipse.semiY);
  const int penWidth = std::max(ellipse.penWidth, 1);
  const double reachX = semiX + penWidth / 2.0;
  const double reachY = semiY + penWidth / 2.0;
  // In doubles, so that no centre can overflow; a NaN reach fails the test too.
  const auto centreX = static_cast<double>(ellipse.centreX);
  const auto centreY = static_cast<double>(ellipse.centreY);
  const bool overlaps = std::isfinite(reachX) && std::isfinite(reachY) && centreX + reachX >= 0 &&
                        centreX - reachX <= width_ - 1 && centreY + reachY >= 0 &&
                        centreY - reachY <= height_ - 1;
  if (!overlaps) return {};

  const RasterMasks masks = rasterMasks(op, colour == kInvalidColour ? 0 : colour & kRgb);
  RunPainter painter(pixels_.data(), width_, masks);

  if (reachX <= OutlineCache::kMaxReach && reachY <= OutlineCache::kMaxReach) {
    // The overlap bounds the centre to within kMaxReach of the surface, so it fits an int.
    const auto x = static_cast<int>(ellipse.centreX);
    const auto y = static_cast<int>(ellipse.centreY);
    const OutlineShape& shape = outlines_.shape(semiX, semiY, penWidth);
    const int top = y + shape.top;
    const int firstRow = std::max(top, 0);
    const int endRow = std::min(top + static_cast<int>(shape.rows.size()), height_);
    const RowRuns* runs = shape.rows.data() + (firstRow - top);

    if (x + shape.left >= 0 && x + shape.right <= width_) {
      // Every run lies on the surface: no per-run clipping.
      for (int row = firstRow; row < endRow; ++row, ++runs) {
        Colour* centre = pixels_.data() + static_cast<std::ptrdiff_t>(row) * width_ + x;
        applyRun(centre + runs->left0, runs->right0 - runs->left0, masks);
        applyRun(centre + runs->left1, runs->right1 - runs->left1, masks);
      }
      return firstRow < endRow ? PixelRect{x + shape.left, firstRow, x + shape.right, endRow} : PixelRect{};
    }
    for (int row = firstRow; row < endRow; ++row, ++runs) {
      painter.paint(row, std::max(x + runs->left0, 0), std::min(x + runs->right0, width_));
      painter.paint(row, std::max(x + runs->left1, 0), std::min(x + runs->right1, width_));
    }
    return painter.touched();
  }

  // Too big to keep: only the rows on the surface are worked out, and of each only the columns on it. In
  // doubles, exact while the centre stays within 2^53.
  const EllipseOutline outline(semiX, semiY, penWidth);
  const double lastColumnOffset = std::floor(reachX);
  const double leftOffset = -centreX;  // the surface's columns, as offsets from the centre
  const double rightOffset = width_ - 1 - centreX;
  const double nearest =
      leftOffset <= 0 && rightOffset >= 0 ? 0 : std::min(std::fabs(leftOffset), std::fabs(rightOffset));
  const double farthest = std::min(std::max(std::fabs(leftOffset), std::fabs(rightOffset)), lastColumnOffset);
  const auto column = [this, centreX](double offset) {
    return static_cast<int>(std::clamp(centreX + offset, 0.0, static_cast<double>(width_)));
  };
  const auto firstRow = static_cast<int>(std::max(std::ceil(centreY - reachY), 0.0));
  const auto lastRow = static_cast<int>(std::min(std::floor(centreY + reachY), height_ - 1.0));
  for (int row = firstRow; row <= lastRow && nearest <= farthest; ++row) {
    const EllipseOutline::RowExtent extent = outline.rowExtent(row - centreY, nearest, farthest);
    if (extent.outer < nearest) continue;
    if (extent.inner < 0) {
      painter.paint(row, column(-extent.outer), column(extent.outer + 1));
    } else {
      painter.paint(row, column(-extent.outer), column(-extent.inner));
      painter.paint(row, column(extent.inner + 1), column(extent.outer + 1));
    }
  }
  return painter.touched();
}

}  // namespace vorn
