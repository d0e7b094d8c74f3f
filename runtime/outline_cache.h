#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

// kPieceLanes pixels of an outline row from (dx, dy) on, where offset is dy * rowStride + dx; bit k of lanes
// says whether pixel dx + k is drawn, and bit 0 always is. Drawing goes piece by piece, kPieceLanes pixels at
// a time whatever the lanes, so that the compiler can make each piece one or two vector operations. The
// pieces of a row never overlap: a piece written and at once read again would stall the processor.
inline constexpr int kPieceLanes = 8;

struct OutlinePiece {
  std::ptrdiff_t offset;
  std::uint32_t lanes;
};

// The pixels of a wide-pen ellipse outline within a window of columns, as pieces placed relative to the
// centre pixel. Rows are kept even where the window leaves them empty.
struct OutlinePieces {
  struct Row {
    std::uint32_t firstPiece;
    std::int16_t left;  // the row's pixels lie at left <= dx < right; none if left >= right
    std::int16_t right;
  };

  std::int32_t top = 0;              // dy of the first row
  std::vector<Row> rows;             // from the top down, then one more that ends the last row's pieces
  std::vector<OutlinePiece> pieces;  // row by row
  // The rectangle of all the pixels, relative to the centre; empty if left >= right.
  std::int16_t left = 0;
  std::int16_t right = 0;
  std::int16_t firstDy = 0;
  std::int16_t endDy = 0;

  std::int32_t rowCount() const { return static_cast<std::int32_t>(rows.size()) - 1; }
};

// Outlines by the exact bits of their semi-axes, their pen width and a window of columns, for one row stride.
// The geometry of each outline is worked out once, exactly; each window of it is cut from that once. A lookup
// is one hash and a few compares in an open-addressing table, and once warm it allocates nothing. Past
// kMaxEntries entries or kMaxPieces pieces the cache forgets everything first, so its memory stays bounded.
class OutlineCache {
 public:
  // Outlines reaching further than this from their centre are not kept.
  static constexpr double kMaxReach = 512;

  explicit OutlineCache(int rowStride);
  OutlineCache(OutlineCache&&) noexcept;
  OutlineCache& operator=(OutlineCache&&) noexcept;
  ~OutlineCache();

  // The pixels with left <= dx <= right of the outline with these semi-axes (finite, >= 0, each at most
  // kMaxReach - penWidth / 2) and pen width (at least 1). The reference holds until the next call.
  const OutlinePieces& pieces(double semiX, double semiY, int penWidth, int left, int right);

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace vorn
