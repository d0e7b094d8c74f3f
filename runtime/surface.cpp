#include "runtime/surface.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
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

// A piece's pixels as one value, which the compiler keeps in vector registers.
using PieceLanes [[gnu::vector_size(kPieceLanes * sizeof(Colour))]] = Colour;

// kLaneMasks[bits]: all ones in the lanes of a piece whose bit is set, 0 in the others.
alignas(PieceLanes) constexpr auto kLaneMasks = [] {
  std::array<std::array<Colour, kPieceLanes>, 1u << kPieceLanes> masks{};
  for (std::size_t bits = 0; bits < masks.size(); ++bits) {
    for (std::size_t lane = 0; lane < kPieceLanes; ++lane) masks[bits][lane] = (bits >> lane) & 1u ? ~0u : 0u;
  }
  return masks;
}();

// The operation on the drawn lanes of a piece as old ^ (drawn & change), leaving the other lanes as they
// were. Where the operation keeps every bit of a pixel that it does not flip (andMask == kRgb), the change is
// xorMask alone.
template <bool kXorOnly>
void applyPiece(Colour* pixel, std::uint32_t drawnBits, RasterMasks masks) {
  PieceLanes lanes;
  PieceLanes drawn;
  std::memcpy(&lanes, pixel, sizeof lanes);
  std::memcpy(&drawn, kLaneMasks[drawnBits].data(), sizeof drawn);
  const PieceLanes change =
      kXorOnly ? PieceLanes{} + masks.xorMask : (lanes & (~masks.andMask & kRgb)) ^ masks.xorMask;
  lanes ^= drawn & change;
  std::memcpy(pixel, &lanes, sizeof lanes);
}

// The bounding rectangle of the pixels drawn so far.
class TouchedRect {
 public:
  void add(int row, int left, int right) {
    rect_.left = std::min(rect_.left, left);
    rect_.right = std::max(rect_.right, right);
    rect_.top = std::min(rect_.top, row);
    rect_.bottom = std::max(rect_.bottom, row + 1);
  }
  void add(const PixelRect& rect) {
    if (rect.empty()) return;
    add(rect.top, rect.left, rect.right);
    add(rect.bottom - 1, rect.left, rect.right);
  }
  PixelRect rect() const { return rect_.empty() ? PixelRect{} : rect_; }

 private:
  PixelRect rect_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                  std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
};

// Draws the pieces of one outline, whose centre pixel (x, y) is pixels[centre], an index that may lie off the
// surface. The routine for the operation is chosen once per outline.
class PiecePainter {
 public:
  PiecePainter(Colour* pixels, int width, int x, int y, RasterMasks masks)
      : pixels_(pixels),
        width_(width),
        x_(x),
        y_(y),
        centre_(static_cast<std::ptrdiff_t>(y) * width + x),
        masks_(masks),
        xorOnly_(masks.andMask == kRgb) {}

  // Pieces whose drawn lanes all lie on the surface.
  void draw(const OutlinePiece* first, const OutlinePiece* end) const {
    if (xorOnly_) {
      drawWhole<true>(first, end);
    } else {
      drawWhole<false>(first, end);
    }
  }

  // Pieces of rows on the surface that its left or right edge may cut: only their lanes on the surface are
  // drawn. Returns the rectangle of the pixels drawn.
  PixelRect drawCut(const OutlinePiece* first, const OutlinePiece* end) const {
    return xorOnly_ ? drawCutLanes<true>(first, end) : drawCutLanes<false>(first, end);
  }

  // The rectangle of a piece extent placed at the centre; empty if the extent is.
  PixelRect place(const PieceExtent& extent) const {
    if (extent.top >= extent.bottom) return {};
    return {x_ + extent.left, y_ + extent.top, x_ + extent.right, y_ + extent.bottom};
  }

 private:
  template <bool kXorOnly>
  void drawWhole(const OutlinePiece* piece, const OutlinePiece* end) const {
    for (; piece != end; ++piece)
      applyPiece<kXorOnly>(pixels_ + (centre_ + piece->offset), piece->lanes, masks_);
  }

  template <bool kXorOnly>
  PixelRect drawCutLanes(const OutlinePiece* piece, const OutlinePiece* end) const {
    constexpr std::uint32_t kAllLanes = (1u << kPieceLanes) - 1;
    TouchedRect touched;
    for (; piece != end; ++piece) {
      const int column = x_ + piece->dx;
      // The lanes first <= lane < last lie on the surface.
      const int first = std::clamp(-column, 0, kPieceLanes);
      const int last = std::clamp(width_ - column, 0, kPieceLanes);
      const std::uint32_t drawn = piece->lanes & (kAllLanes >> (kPieceLanes - last)) & (kAllLanes << first);
      if (drawn == 0) continue;
      applyPiece<kXorOnly>(pixels_ + (centre_ + piece->offset), drawn, masks_);
      touched.add(y_ + piece->dy, column + std::countr_zero(drawn),
                  column + static_cast<int>(std::bit_width(drawn)));
    }
    return touched.rect();
  }

  Colour* pixels_;
  int width_;
  int x_;
  int y_;
  std::ptrdiff_t centre_;
  RasterMasks masks_;
  bool xorOnly_;
};

// Draws a cached outline centred at (x, y), which lies within OutlineCache::kMaxReach of the surface.
PixelRect drawShape(const OutlineShape& shape, int x, int y, Colour* pixels, int width, int height,
                    RasterMasks masks) {
  const int top = y + shape.top;
  const int firstRow = std::max(top, 0) - top;  // the shape's rows on the surface
  const int endRow = std::min(top + shape.rowCount(), height) - top;
  if (firstRow >= endRow) return {};
  const PiecePainter painter(pixels, width, x, y, masks);
  const OutlinePiece* first = shape.pieces.data() + shape.rows[static_cast<std::size_t>(firstRow)].firstPiece;
  const OutlinePiece* end = shape.pieces.data() + shape.rows[static_cast<std::size_t>(endRow)].firstPiece;

  // The widest of these rows is the one nearest the centre.
  const int outer = shape.rows[static_cast<std::size_t>(std::clamp(-shape.top, firstRow, endRow - 1))].outer;
  const bool cutLeft = x - outer < 0;
  const bool cutRight = x + outer >= width;
  if (!cutLeft && !cutRight) {
    painter.draw(first, end);
    return {x - outer, top + firstRow, x + outer + 1, top + endRow};
  }
  if (cutLeft == cutRight || firstRow != 0 || endRow != shape.rowCount()) return painter.drawCut(first, end);

  // Only the left or only the right edge cuts the outline. In column order the pieces wholly on the surface
  // are then one run, and only the few that straddle the edge need their lanes cut.
  const OutlinePiece* byColumn = shape.byColumn.data();
  TouchedRect touched;
  if (cutLeft) {
    const std::size_t whole = shape.firstFromColumn(-x);
    const std::size_t straddling = shape.firstFromColumn(-x - kPieceLanes + 1);
    painter.draw(byColumn + whole, byColumn + shape.byColumn.size());
    touched.add(painter.place(shape.fromColumn[whole]));
    touched.add(painter.drawCut(byColumn + straddling, byColumn + whole));
  } else {
    const std::size_t straddling = shape.firstFromColumn(width - kPieceLanes + 1 - x);
    const std::size_t beyond = shape.firstFromColumn(width - x);
    painter.draw(byColumn, byColumn + straddling);
    touched.add(painter.place(shape.toColumn[straddling]));
    touched.add(painter.drawCut(byColumn + straddling, byColumn + beyond));
  }
  return touched.rect();
}

// Applies the operation to clipped runs of pixels and gathers the rectangle that they cover.
class RunPainter {
 public:
  RunPainter(Colour* pixels, int width, RasterMasks masks) : pixels_(pixels), width_(width), masks_(masks) {}

  // The pixels left <= x < right of the row, all on the surface.
  void paint(int row, int left, int right) {
    if (left >= right) return;
    Colour* pixel = pixels_ + static_cast<std::ptrdiff_t>(row) * width_;
    for (int column = left; column < right; ++column) {
      pixel[column] = (pixel[column] & masks_.andMask) ^ masks_.xorMask;
    }
    touched_.add(row, left, right);
  }

  PixelRect touched() const { return touched_.rect(); }

 private:
  Colour* pixels_;
  int width_;
  RasterMasks masks_;
  TouchedRect touched_;
};

}  // namespace

Surface::Surface(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 2 * kPadding,
              fill & kRgb),
      outlines_(width_) {}

void Surface::fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour & kRgb); }

void Surface::paint(const Colour* picture, int pictureWidth, int pictureHeight) {
  const int columns = std::clamp(pictureWidth, 0, width_);
  const int rows = std::clamp(pictureHeight, 0, height_);
  for (int row = 0; row < rows; ++row) {
    const Colour* from = picture + static_cast<std::ptrdiff_t>(row) * pictureWidth;
    Colour* to = pixels_.data() + kPadding + static_cast<std::ptrdiff_t>(row) * width_;
    for (int column = 0; column < columns; ++column) to[column] = from[column] & kRgb;
  }
}

Colour Surface::pixel(std::int64_t x, std::int64_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
  return pixels_[static_cast<std::size_t>(kPadding + y * width_ + x)];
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
  if (reachX <= OutlineCache::kMaxReach && reachY <= OutlineCache::kMaxReach) {
    // The overlap keeps the centre within kMaxReach of the surface, so it fits an int.
    return drawShape(outlines_.shape(semiX, semiY, penWidth), static_cast<int>(ellipse.centreX),
                     static_cast<int>(ellipse.centreY), pixels_.data() + kPadding, width_, height_, masks);
  }

  // Too big to keep: only the rows on the surface are worked out, and of each only the columns on it. In
  // doubles, exact while the centre stays within 2^53.
  RunPainter painter(pixels_.data() + kPadding, width_, masks);
  const EllipseOutline outline(semiX, semiY, penWidth);
  const double leftOffset = -centreX;  // the surface's columns, as offsets from the centre
  const double rightOffset = width_ - 1 - centreX;
  const double nearest =
      leftOffset <= 0 && rightOffset >= 0 ? 0 : std::min(std::fabs(leftOffset), std::fabs(rightOffset));
  const double farthest =
      std::min(std::max(std::fabs(leftOffset), std::fabs(rightOffset)), std::floor(reachX));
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
