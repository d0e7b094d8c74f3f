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

// An outline's rows from the exact geometry: row top + i holds the pixels at inner < |dx| <= outer, where
// inner is -1 for a row with no hole.
struct OutlineRows {
  struct Row {
    std::int16_t inner;
    std::int16_t outer;
  };
  std::int32_t top = 0;
  std::vector<Row> rows;
};

// Rows are symmetric about dy = 0: the rows from the centre down are worked out and mirrored. By convexity,
// the first empty row from the centre outwards ends the outline.
OutlineRows buildRows(double semiX, double semiY, int penWidth) {
  const EllipseOutline outline(semiX, semiY, penWidth);
  const double lastRow = std::floor(outline.rowReach());
  const double lastColumn = std::floor(outline.columnReach());
  std::vector<OutlineRows::Row> half;
  for (double dy = 0; dy <= lastRow; ++dy) {
    const EllipseOutline::RowExtent extent = outline.rowExtent(dy, 0, lastColumn);
    if (extent.outer < 0) break;
    half.push_back({static_cast<std::int16_t>(extent.inner), static_cast<std::int16_t>(extent.outer)});
  }
  OutlineRows result;
  const int lastDy = static_cast<int>(half.size()) - 1;
  result.top = -lastDy;
  for (int dy = -lastDy; dy <= lastDy; ++dy)
    result.rows.push_back(half[static_cast<std::size_t>(std::abs(dy))]);
  return result;
}

// The pixels of the rows with left <= dx <= right, as pieces. Each piece starts at the first pixel of its row
// that no earlier piece holds.
OutlinePieces cutPieces(const OutlineRows& rows, int left, int right, int rowStride) {
  OutlinePieces result;
  result.top = rows.top;
  int firstLeft = std::numeric_limits<int>::max();
  int lastRight = std::numeric_limits<int>::min();
  int firstDy = std::numeric_limits<int>::max();
  int endDy = std::numeric_limits<int>::min();
  int dy = rows.top;
  for (const OutlineRows::Row& row : rows.rows) {
    const auto rowStart = static_cast<std::uint32_t>(result.pieces.size());
    int rowLeft = std::numeric_limits<int>::max();
    int rowRight = std::numeric_limits<int>::min();
    int pieceDx = 0;  // where the row's last piece starts
    const auto addRun = [&](int first, int last) {
      for (int dx = std::max(first, left); dx <= std::min(last, right); ++dx) {
        if (result.pieces.size() == rowStart || dx >= pieceDx + kPieceLanes) {
          result.pieces.push_back({static_cast<std::ptrdiff_t>(dy) * rowStride + dx, 0});
          pieceDx = dx;
        }
        result.pieces.back().lanes |= 1u << (dx - pieceDx);
        rowLeft = std::min(rowLeft, dx);
        rowRight = std::max(rowRight, dx + 1);
      }
    };
    // With no hole in the row, its two halves are one run.
    if (row.inner < 0) {
      addRun(-row.outer, row.outer);
    } else {
      addRun(-row.outer, -row.inner - 1);
      addRun(row.inner + 1, row.outer);
    }
    if (rowLeft < rowRight) {
      firstLeft = std::min(firstLeft, rowLeft);
      lastRight = std::max(lastRight, rowRight);
      firstDy = std::min(firstDy, dy);
      endDy = dy + 1;
    } else {
      rowLeft = rowRight = 0;
    }
    result.rows.push_back(
        {rowStart, static_cast<std::int16_t>(rowLeft), static_cast<std::int16_t>(rowRight)});
    ++dy;
  }
  result.rows.push_back({static_cast<std::uint32_t>(result.pieces.size()), 0, 0});
  if (firstLeft < lastRight) {
    result.left = static_cast<std::int16_t>(firstLeft);
    result.right = static_cast<std::int16_t>(lastRight);
    result.firstDy = static_cast<std::int16_t>(firstDy);
    result.endDy = static_cast<std::int16_t>(endDy);
  }
  return result;
}

struct Key {
  std::uint64_t semiXBits;
  std::uint64_t semiYBits;
  std::int32_t penWidth;
  std::int16_t left;
  std::int16_t right;

  bool operator==(const Key&) const = default;

  std::uint64_t hash() const {
    const std::uint64_t window = static_cast<std::uint64_t>(static_cast<std::uint16_t>(left)) << 16 |
                                 static_cast<std::uint16_t>(right);
    const std::uint64_t mixed = semiXBits ^ std::rotl(semiYBits, 21) ^
                                std::rotl(window << 32 | static_cast<std::uint32_t>(penWidth), 42);
    return mixed * 0x9E3779B97F4A7C15u;
  }
};

// An open-addressing table of kSlots slots, at most three quarters full, over a vector of entries.
template <typename Value, std::size_t kSlots>
class Table {
 public:
  static constexpr std::size_t kMaxEntries = kSlots / 4 * 3;

  Table() : slots_(kSlots, kFree) {}

  // The value for the key, or the slot to insert it at.
  Value* find(const Key& key, std::size_t& slot) {
    slot = static_cast<std::size_t>(key.hash() >> 40) & (kSlots - 1);
    for (;; slot = (slot + 1) & (kSlots - 1)) {
      const std::uint32_t entry = slots_[slot];
      if (entry == kFree) return nullptr;
      if (entries_[entry].first == key) return &entries_[entry].second;
    }
  }

  // After a find that gave no value, and while the table is not full.
  Value& insert(std::size_t slot, const Key& key, Value value) {
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }

  bool full() const { return entries_.size() >= kMaxEntries; }

  void clear() {
    std::fill(slots_.begin(), slots_.end(), kFree);
    entries_.clear();
    entries_.shrink_to_fit();
  }

 private:
  static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();

  std::vector<std::uint32_t> slots_;
  std::vector<std::pair<Key, Value>> entries_;
};

}  // namespace

struct OutlineCache::Tables {
  static constexpr std::size_t kMaxPieces = std::size_t{1} << 20;

  int rowStride;
  Table<OutlineRows, 256> rows;
  Table<OutlinePieces, 1024> pieces;
  std::size_t pieceCount = 0;
};

OutlineCache::OutlineCache(int rowStride) : tables_(std::make_unique<Tables>()) {
  tables_->rowStride = rowStride;
}

OutlineCache::OutlineCache(OutlineCache&&) noexcept = default;
OutlineCache& OutlineCache::operator=(OutlineCache&&) noexcept = default;
OutlineCache::~OutlineCache() = default;

const OutlinePieces& OutlineCache::pieces(double semiX, double semiY, int penWidth, int left, int right) {
  Tables& tables = *tables_;
  const Key key{std::bit_cast<std::uint64_t>(semiX), std::bit_cast<std::uint64_t>(semiY), penWidth,
                static_cast<std::int16_t>(left), static_cast<std::int16_t>(right)};
  std::size_t slot = 0;
  if (const OutlinePieces* found = tables.pieces.find(key, slot)) return *found;

  Key rowsKey = key;
  rowsKey.left = rowsKey.right = 0;
  std::size_t rowsSlot = 0;
  const OutlineRows* rows = tables.rows.find(rowsKey, rowsSlot);
  if (rows == nullptr) {
    if (tables.rows.full()) {
      tables.rows.clear();
      tables.rows.find(rowsKey, rowsSlot);
    }
    rows = &tables.rows.insert(rowsSlot, rowsKey, buildRows(semiX, semiY, penWidth));
  }

  OutlinePieces cut = cutPieces(*rows, left, right, tables.rowStride);
  if (tables.pieces.full() || tables.pieceCount + cut.pieces.size() > Tables::kMaxPieces) {
    tables.pieces.clear();
    tables.pieceCount = 0;
    tables.pieces.find(key, slot);
  }
  tables.pieceCount += cut.pieces.size();
  return tables.pieces.insert(slot, key, std::move(cut));
}

}  // namespace vorn
