#include "runtime/surface.h"

#include <algorithm>
#include <array>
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
  PixelRect rect() const { return rect_.empty() ? PixelRect{} : rect_; }

 private:
  PixelRect rect_{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                  std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
};

// Pieces whose drawn lanes all lie on the surface; the centre pixel is pixels[centre], an index that may lie
// off the surface.
template <bool kXorOnly>
void drawPieces(Colour* pixels, std::ptrdiff_t centre, const OutlinePiece* piece, const OutlinePiece* end,
                RasterMasks masks) {
  for (; piece != end; ++piece) applyPiece<kXorOnly>(pixels + (centre + piece->offset), piece->lanes, masks);
}

using PieceLoop = void (*)(Colour*, std::ptrdiff_t, const OutlinePiece*, const OutlinePiece*, RasterMasks);

#if defined(__x86_64__) || defined(__i386__)
// With 256-bit integer vectors a piece is one operation instead of two, so the loop is compiled once more
// for processors that have them.
template <bool kXorOnly>
[[gnu::target("avx2")]] void drawPiecesAvx2(Colour* pixels, std::ptrdiff_t centre, const OutlinePiece* piece,
                                            const OutlinePiece* end, RasterMasks masks) {
  drawPieces<kXorOnly>(pixels, centre, piece, end, masks);
}
#endif

// The piece loops for this processor: [0] for any operation, [1] for those that only flip bits.
const std::array<PieceLoop, 2>& pieceLoops() {
  static const std::array<PieceLoop, 2> loops = []() -> std::array<PieceLoop, 2> {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {drawPiecesAvx2<false>, drawPiecesAvx2<true>};
#endif
    return {drawPieces<false>, drawPieces<true>};
  }();
  return loops;
}

// Draws the rows of a cached outline centred at (x, y) that lie on the surface; its window of columns holds
// only columns on the surface. Uncut, the outline's window is all of it.
PixelRect drawOutline(const OutlinePieces& outline, bool uncut, int x, int y, Colour* pixels, int width,
                      int height, RasterMasks masks) {
  const int top = y + outline.top;
  const int firstRow = std::max(top, 0) - top;  // the outline's rows on the surface
  const int endRow = std::min(top + outline.rowCount(), height) - top;
  if (firstRow >= endRow) return {};
  const auto row = [&outline](int index) -> const OutlinePieces::Row& {
    return outline.rows[static_cast<std::size_t>(index)];
  };

  const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(y) * width + x;
  // Where the outline's first or last row is drawn, its bound is known without reading the row (another line
  // to fetch).
  const OutlinePiece* first = outline.pieces.data() + (firstRow == 0 ? 0 : row(firstRow).firstPiece);
  const OutlinePiece* end = endRow == outline.rowCount() ? outline.pieces.data() + outline.pieces.size()
                                                         : outline.pieces.data() + row(endRow).firstPiece;
  pieceLoops()[masks.andMask == kRgb ? 1 : 0](pixels, centre, first, end, masks);

  if (firstRow == 0 && endRow == outline.rowCount()) {
    if (outline.left >= outline.right) return {};
    return {x + outline.left, y + outline.firstDy, x + outline.right, y + outline.endDy};
  }
  if (uncut) {
    // No row is empty, and the widest is the one nearest the centre.
    const OutlinePieces::Row& widest = row(std::clamp(-outline.top, firstRow, endRow - 1));
    return {x + widest.left, top + firstRow, x + widest.right, top + endRow};
  }
  TouchedRect touched;
  for (int index = firstRow; index < endRow; ++index) {
    if (row(index).left < row(index).right)
      touched.add(top + index, x + row(index).left, x + row(index).right);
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
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + kPadding, fill & kRgb),
      outlines_(width_) {}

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
    // The overlap keeps the centre within kMaxReach of the surface, so it fits an int. The outline's columns
    // reach |dx| <= floor(reachX); the window is those on the surface.
    const auto x = static_cast<int>(ellipse.centreX);
    const auto y = static_cast<int>(ellipse.centreY);
    const auto reach = static_cast<int>(reachX);
    const int left = std::max(-x, -reach);
    const int right = std::min(width_ - 1 - x, reach);
    return drawOutline(outlines_.pieces(semiX, semiY, penWidth, left, right),
                       left == -reach && right == reach, x, y, pixels_.data(), width_, height_, masks);
  }

  // Too big to keep: only the rows on the surface are worked out, and of each only the columns on it. In
  // doubles, exact while the centre stays within 2^53.
  const double leftOffset = -centreX;  // the surface's columns, as offsets from the centre
  const double rightOffset = width_ - 1 - centreX;
  const double nearest =
      leftOffset <= 0 && rightOffset >= 0 ? 0 : std::min(std::fabs(leftOffset), std::fabs(rightOffset));
  const double farthest =
      std::min(std::max(std::fabs(leftOffset), std::fabs(rightOffset)), std::floor(reachX));
  if (nearest > farthest) return {};
  RunPainter painter(pixels_.data(), width_, masks);
  const EllipseOutline outline(semiX, semiY, penWidth);
  const auto column = [this, centreX](double offset) {
    return static_cast<int>(std::clamp(centreX + offset, 0.0, static_cast<double>(width_)));
  };
  const auto firstRow = static_cast<int>(std::max(std::ceil(centreY - reachY), 0.0));
  const auto lastRow = static_cast<int>(std::min(std::floor(centreY + reachY), height_ - 1.0));
  for (int row = firstRow; row <= lastRow; ++row) {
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
