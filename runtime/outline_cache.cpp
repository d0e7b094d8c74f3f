#include "runtime/outline_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "runtime/ellipse_outline.h"

namespace vorn {
namespace {

constexpr PieceExtent kNoExtent{
    std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::max(),
    std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::min()};

PieceExtent join(const PieceExtent& extent, const OutlinePiece& piece) {
  const auto right = static_cast<std::int16_t>(piece.dx + static_cast<int>(std::bit_width(piece.lanes)));
  return {std::min(extent.left, piece.dx), std::min(extent.top, piece.dy), std::max(extent.right, right),
          std::max(extent.bottom, static_cast<std::int16_t>(piece.dy + 1))};
}

// The column order of the pieces, with where each column starts in it and the extents of its two ends.
void orderByColumn(OutlineShape& shape) {
  shape.byColumn = shape.pieces;
  std::stable_sort(shape.byColumn.begin(), shape.byColumn.end(),
                   [](const OutlinePiece& a, const OutlinePiece& b) { return a.dx < b.dx; });
  for (int d = -shape.reach; d <= shape.reach + 1; ++d) {
    const auto first = std::lower_bound(shape.byColumn.begin(), shape.byColumn.end(), d,
                                        [](const OutlinePiece& piece, int dx) { return piece.dx < dx; });
    shape.columnStarts.push_back(static_cast<std::uint32_t>(first - shape.byColumn.begin()));
  }
  const std::size_t count = shape.byColumn.size();
  shape.fromColumn.assign(count + 1, kNoExtent);
  shape.toColumn.assign(count + 1, kNoExtent);
  for (std::size_t i = count; i-- > 0;)
    shape.fromColumn[i] = join(shape.fromColumn[i + 1], shape.byColumn[i]);
  for (std::size_t i = 0; i < count; ++i) shape.toColumn[i + 1] = join(shape.toColumn[i], shape.byColumn[i]);
}

// Rows are symmetric about dy = 0 and each is symmetric about dx = 0: the rows from the centre down are
// worked out once and mirrored. By convexity, the first empty row from the centre outwards ends the outline.
OutlineShape buildShape(double semiX, double semiY, int penWidth, int rowStride) {
  const EllipseOutline outline(semiX, semiY, penWidth);
  const double lastRow = std::floor(outline.rowReach());
  const double lastColumn = std::floor(outline.columnReach());
  std::vector<EllipseOutline::RowExtent> half;
  for (double dy = 0; dy <= lastRow; ++dy) {
    const EllipseOutline::RowExtent extent = outline.rowExtent(dy, 0, lastColumn);
    if (extent.outer < 0) break;
    half.push_back(extent);
  }

  OutlineShape shape;
  // Each piece starts at the first pixel of the row that no earlier piece holds.
  const auto addRun = [&shape, rowStride](int dy, int left, int right) {
    for (int dx = left; dx < right; ++dx) {
      OutlinePiece* last = shape.pieces.empty() ? nullptr : &shape.pieces.back();
      if (last == nullptr || last->dy != dy || dx >= last->dx + kPieceLanes) {
        shape.pieces.push_back({static_cast<std::ptrdiff_t>(dy) * rowStride + dx,
                                static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), 0});
        last = &shape.pieces.back();
      }
      last->lanes |= 1u << (dx - last->dx);
    }
  };
  const int lastDy = static_cast<int>(half.size()) - 1;
  shape.top = -lastDy;
  for (int dy = -lastDy; dy <= lastDy; ++dy) {
    const EllipseOutline::RowExtent& extent = half[static_cast<std::size_t>(std::abs(dy))];
    const auto outer = static_cast<int>(extent.outer);
    const auto inner = static_cast<int>(extent.inner);
    shape.rows.push_back({static_cast<std::uint32_t>(shape.pieces.size()), outer});
    // With no hole in the row, its two halves are one run.
    if (inner < 0) {
      addRun(dy, -outer, outer + 1);
    } else {
      addRun(dy, -outer, -inner);
      addRun(dy, inner + 1, outer + 1);
    }
  }
  shape.rows.push_back({static_cast<std::uint32_t>(shape.pieces.size()), 0});
  shape.reach = half.empty() ? 0 : static_cast<int>(half.front().outer);
  orderByColumn(shape);
  return shape;
}

}  // namespace

std::size_t OutlineShape::firstFromColumn(int d) const {
  return columnStarts[static_cast<std::size_t>(std::clamp(d, -reach, reach + 1) + reach)];
}

const OutlineShape& OutlineCache::shape(double semiX, double semiY, int penWidth) {
  const auto xBits = std::bit_cast<std::uint64_t>(semiX);
  const auto yBits = std::bit_cast<std::uint64_t>(semiY);
  const std::uint64_t hash =
      (xBits ^ std::rotl(yBits, 21) ^ static_cast<std::uint64_t>(penWidth)) * 0x9E3779B97F4A7C15u;
  std::size_t index = home(hash);
  for (;; index = (index + 1) & (kSlots - 1)) {
    const Slot& slot = slots_[index];
    if (slot.penWidth == penWidth && slot.semiXBits == xBits && slot.semiYBits == yBits) return slot.shape;
    if (slot.penWidth == 0) break;
  }

  OutlineShape built = buildShape(semiX, semiY, penWidth, rowStride_);
  if (shapes_ == kMaxShapes || pieces_ + built.pieces.size() > kMaxPieces) {
    forgetAll();
    index = home(hash);
  }
  ++shapes_;
  pieces_ += built.pieces.size();  // held twice, in both orders
  slots_[index] = {xBits, yBits, penWidth, std::move(built)};
  return slots_[index].shape;
}

void OutlineCache::forgetAll() {
  for (Slot& slot : slots_) slot = Slot{};
  shapes_ = 0;
  pieces_ = 0;
}

}  // namespace vorn
