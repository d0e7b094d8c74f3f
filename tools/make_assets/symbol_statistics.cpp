/*
 * Counts the symbols that baseline Huffman coding would emit for a JPEG's quantised coefficients.
 * countSymbols has libjpeg read the coefficient arrays and rejects subsampled, progressive or
 * non-interleaved files. It then walks the blocks in MCU order, one block per component per MCU.
 * Each block goes to countBlock together with that component's running DC prediction and the
 * counts for its table numbers. countBlock applies the DC-difference and zero-run rules in zigzag
 * order.
 */
#include "tools/make_assets/symbol_statistics.h"

#include <bit>
#include <cstdio>
#include <stdexcept>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vorn::assets {
namespace {

// Position of each coefficient of the coding order within a block stored row by row: the zigzag walk along
// the anti-diagonals, upwards on even ones and downwards on odd ones.
std::array<int, 64> zigzagOrder() {
  std::array<int, 64> order{};
  std::size_t index = 0;
  // The 15 anti-diagonals have row + column from 0 to 14. Diagonal 1 gives positions 1 then 8, and
  // diagonal 2 gives 16, 9, 2, so the order starts 0, 1, 8, 16, 9, 2.
  for (int diagonal = 0; diagonal < 15; ++diagonal) {
    for (int step = 0; step <= diagonal; ++step) {
      const int row = diagonal % 2 == 0 ? diagonal - step : step;
      const int column = diagonal - row;
      // From diagonal 8 on, some points fall outside the 8 x 8 block and are skipped, so exactly
      // 64 positions are filled.
      if (row < 8 && column < 8) order[index++] = row * 8 + column;
    }
  }
  return order;
}

// The number of bits that a coefficient's magnitude needs: its size category.
std::uint8_t sizeCategory(int value) {
  // For example, -5 and 5 both give 3, and 0 gives 0.
  return static_cast<std::uint8_t>(std::bit_width(static_cast<unsigned>(value < 0 ? -value : value)));
}

void countBlock(const JCOEF* block, int& prediction, SymbolCounts& dc, SymbolCounts& ac) {
  static const std::array<int, 64> kZigzag = zigzagOrder();
  // The DC symbol is the category of the difference from the previous block of the same component:
  // a prediction of 40 and a value of 37 give -3, category 2.
  ++dc[sizeCategory(block[0] - prediction)];
  prediction = block[0];
  int run = 0;
  for (std::size_t k = 1; k < 64; ++k) {
    const int value = block[kZigzag[k]];
    if (value == 0) {
      ++run;
      continue;
    }
    // Each full 16 zeros before a nonzero value costs one 0xF0 symbol: a run of 20 emits one 0xF0
    // and leaves a run of 4.
    for (; run > 15; run -= 16) ++ac[0xF0];
    // The high nibble is the run and the low nibble the size, so a run of 4 before a value of 5
    // counts symbol 0x43.
    ++ac[static_cast<std::size_t>(run << 4 | sizeCategory(value))];
    run = 0;
  }
  // Trailing zeros end in one EOB (0x00) and no 0xF0; a block whose last coefficient is nonzero
  // emits none.
  if (run > 0) ++ac[0x00];
}

}  // namespace

SymbolStatistics countSymbols(std::span<const std::uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a failure prints libjpeg's message and ends the tool
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&info);
  bool subsampled = false;
  for (int c = 0; c < info.num_components; ++c) {
    subsampled = subsampled || info.comp_info[c].h_samp_factor != 1 || info.comp_info[c].v_samp_factor != 1;
  }
  // comps_in_scan equal to num_components means a single scan covers every component. The
  // decompressor is destroyed before throwing.
  if (subsampled || info.progressive_mode || info.num_components != info.comps_in_scan) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error("symbol counting needs one interleaved sequential scan without subsampling");
  }

  SymbolStatistics statistics;
  // Without subsampling every component has the same block grid, so component 0's size serves them
  // all.
  const JDIMENSION columns = info.comp_info[0].width_in_blocks;
  const JDIMENSION rows = info.comp_info[0].height_in_blocks;
  std::array<int, MAX_COMPONENTS> predictions{};
  unsigned mcu = 0;
  for (JDIMENSION row = 0; row < rows; ++row) {
    std::array<JBLOCKARRAY, MAX_COMPONENTS> blockRows{};
    for (int c = 0; c < info.num_components; ++c) {
      blockRows[static_cast<std::size_t>(c)] = (*info.mem->access_virt_barray)(
          reinterpret_cast<j_common_ptr>(&info), coefficients[c], row, 1, FALSE);
    }
    for (JDIMENSION column = 0; column < columns; ++column, ++mcu) {
      // mcu keeps counting across rows, so intervals that do not line up with rows reset at the
      // right block. With 128 blocks a row and an interval of 128, the reset falls at the start of
      // each row.
      if (info.restart_interval != 0 && mcu % info.restart_interval == 0) predictions.fill(0);
      for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // dc and ac hold two tables each, for table numbers 0 and 1.
        countBlock(blockRows[static_cast<std::size_t>(c)][0][column],
                   predictions[static_cast<std::size_t>(c)],
                   statistics.dc[static_cast<std::size_t>(component.dc_tbl_no)],
                   statistics.ac[static_cast<std::size_t>(component.ac_tbl_no)]);
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return statistics;
}

}  // namespace vorn::assets
