#include "runtime/outline_cache.h"

#include <bit>
#include <cmath>

#include "runtime/ellipse_outline.h"

namespace vorn {
namespace {

// Rows are symmetric about dy = 0 and each is symmetric about dx = 0: the rows below the centre are worked
// out once and mirrored. By convexity, the first empty row from the centre outwards ends the outline.
void buildShape(double semiX, double semiY, int penWidth, OutlineShape& shape) {
  const EllipseOutline outline(semiX, semiY, penWidth);
  const double lastRow = std::floor(outline.rowReach());
  const double lastColumn = std::floor(outline.columnReach());

  std::vector<RowRuns> half;
  std::int32_t right = 0;
  for (double dy = 0; dy <= lastRow; ++dy) {
    const EllipseOutline::RowExtent extent = outline.rowExtent(dy, 0, lastColumn);
    if (extent.outer < 0) break;
    const auto outer = static_cast<std::int32_t>(extent.outer);
    const auto inner = static_cast<std::int32_t>(extent.inner);
    // With no hole in the row, its two halves join into one run.
    half.push_back(inner < 0 ? RowRuns{-outer, outer + 1, 0, 0}
                             : RowRuns{-outer, -inner, inner + 1, outer + 1});
    right = std::max(right, outer + 1);
  }

  const auto reach = static_cast<std::int32_t>(half.size()) - 1;
  shape.top = -reach;
  shape.left = -right + 1;
  shape.right = right;
  shape.rows.clear();
  for (std::int32_t dy = -reach; dy <= reach; ++dy)
    shape.rows.push_back(half[static_cast<std::size_t>(std::abs(dy))]);
}

}  // namespace

const OutlineShape& OutlineCache::shape(double semiX, double semiY, int penWidth) {
  const auto xBits = std::bit_cast<std::uint64_t>(semiX);
  const auto yBits = std::bit_cast<std::uint64_t>(semiY);
  const std::uint64_t hash =
      (xBits ^ std::rotl(yBits, 21) ^ static_cast<std::uint64_t>(penWidth)) * 0x9E3779B97F4A7C15u;
  std::size_t index = static_cast<std::size_t>(hash >> 58) & (kSlots - 1);
  for (;; index = (index + 1) & (kSlots - 1)) {
    Slot& slot = slots_[index];
    if (slot.penWidth == penWidth && slot.semiXBits == xBits && slot.semiYBits == yBits) return slot.shape;
    if (slot.penWidth == 0) break;
  }

  if (shapes_ == kMaxShapes) {
    for (Slot& slot : slots_) slot.penWidth = 0;
    shapes_ = 0;
    index = static_cast<std::size_t>(hash >> 58) & (kSlots - 1);
  }
  Slot& slot = slots_[index];
  slot.semiXBits = xBits;
  slot.semiYBits = yBits;
  slot.penWidth = penWidth;
  buildShape(semiX, semiY, penWidth, slot.shape);
  ++shapes_;
  return slot.shape;
}

}  // namespace vorn
