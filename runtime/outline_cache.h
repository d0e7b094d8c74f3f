#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

// kPieceLanes pixels of an outline row from (dx, dy) on, where offset is dy * rowStride + dx; bit k of lanes
// says whether pixel dx + k is drawn, and bit 0 always is. Drawing goes piece by piece, kPieceLanes pixels at
// a time whatever the lanes, so that the compiler can make each piece a few vector operations. The pieces of
// a row never overlap: a piece written and at once read again would stall the processor.
inline constexpr int kPieceLanes = 8;

struct OutlinePiece {
  std::ptrdiff_t offset;
  std::int16_t dx;
  std::int16_t dy;
  std::uint32_t lanes;
};

// The rectangle of the drawn pixels of some pieces, relative to the centre: left <= dx < right,
// top <= dy < bottom; empty if top >= bottom.
struct PieceExtent {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
};

// The pixels of a wide-pen ellipse outline as pieces, placed relative to its centre pixel, in two orders:
// row by row, for outlines that the top or bottom edge of the surface cuts, and column by column, for those
// that its left or right edge cuts.
struct OutlineShape {
  struct Row {
    std::uint32_t firstPiece;
    std::int32_t outer;  // the row's pixels lie at |dx| <= outer
  };

  std::int32_t top = 0;    // dy of the first row
  std::int32_t reach = 0;  // every pixel lies at |dx| <= reach
  std::vector<Row> rows;   // from the top down, none empty, then one more that ends the last row's pieces
  std::vector<OutlinePiece> pieces;    // row by row
  std::vector<OutlinePiece> byColumn;  // the same pieces, dx ascending
  std::vector<std::uint32_t>
      columnStarts;  // [reach + d]: the first of byColumn with dx >= d, -reach <= d <= reach + 1
  std::vector<PieceExtent> fromColumn;  // [i]: the extent of byColumn[i] on
  std::vector<PieceExtent> toColumn;    // [i]: the extent of byColumn before i

  std::int32_t rowCount() const { return static_cast<std::int32_t>(rows.size()) - 1; }
  // The first of byColumn with dx >= d.
  std::size_t firstFromColumn(int d) const;
};

// Outline shapes by the exact bits of their semi-axes and their pen width, each computed once with exact
// geometry, for one row stride. A lookup is one hash and a few compares in a small open-addressing table;
// once warm it allocates nothing. It keeps at most kMaxShapes shapes and kMaxPieces pieces: past either, it
// forgets them all first, so its memory stays bounded.
class OutlineCache {
 public:
  // Shapes reaching further than this from their centre are not kept.
  static constexpr double kMaxReach = 512;

  explicit OutlineCache(int rowStride) : rowStride_(rowStride) {}

  // The semi-axes are finite and >= 0, the pen width is at least 1, and semi-axis + penWidth / 2 stays
  // within kMaxReach. The reference holds until the next call.
  const OutlineShape& shape(double semiX, double semiY, int penWidth);

 private:
  static constexpr std::size_t kSlots = 64;  // a power of two
  static constexpr int kMaxShapes = 48;      // three quarters full at most, so probe chains stay short
  static constexpr std::size_t kMaxPieces = std::size_t{1} << 18;

  struct Slot {
    std::uint64_t semiXBits = 0;
    std::uint64_t semiYBits = 0;
    int penWidth = 0;  // 0: a free slot
    OutlineShape shape;
  };

  std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 58) & (kSlots - 1); }
  void forgetAll();

  int rowStride_;
  std::array<Slot, kSlots> slots_;
  int shapes_ = 0;
  std::size_t pieces_ = 0;
};

}  // namespace vorn
