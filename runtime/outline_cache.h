#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

// One row of an outline: two half-open runs of column offsets from the centre pixel, [left0, right0) left of
// [left1, right1). A run with left == right is empty.
struct RowRuns {
  std::int32_t left0;
  std::int32_t right0;
  std::int32_t left1;
  std::int32_t right1;
};

// The pixels of a wide-pen ellipse outline, as runs of offsets from its centre pixel.
struct OutlineShape {
  std::int32_t top = 0;   // dy of rows.front()
  std::int32_t left = 0;  // every pixel lies at left <= dx < right
  std::int32_t right = 0;
  std::vector<RowRuns> rows;  // from the top down; none is empty
};

// Outline shapes by the exact bits of their semi-axes and their pen width, each computed once with exact
// geometry. A lookup is one hash and a few compares in a small open-addressing table; once warm it allocates
// nothing. When it holds kMaxShapes shapes it forgets them all, so its memory stays bounded.
class OutlineCache {
 public:
  // Shapes reaching further than this from their centre are too big to keep.
  static constexpr double kMaxReach = 2048;

  // The semi-axes are finite and >= 0, the pen width is at least 1, and semi-axis + penWidth / 2 stays
  // within kMaxReach. The reference holds until the next call.
  const OutlineShape& shape(double semiX, double semiY, int penWidth);

 private:
  static constexpr std::size_t kSlots = 64;  // a power of two
  static constexpr int kMaxShapes = 48;      // three quarters full at most, so probe chains stay short

  struct Slot {
    std::uint64_t semiXBits = 0;
    std::uint64_t semiYBits = 0;
    int penWidth = 0;  // 0: a free slot
    OutlineShape shape;
  };

  std::array<Slot, kSlots> slots_;
  int shapes_ = 0;
};

}  // namespace vorn
