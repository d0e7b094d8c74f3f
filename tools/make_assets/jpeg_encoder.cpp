#include "tools/make_assets/jpeg_encoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "tools/make_assets/huffman_table.h"
#include "tools/make_assets/symbol_statistics.h"

namespace vorn::assets {
namespace {

using Setup = std::function<void(jpeg_compress_struct&)>;

// Runs libjpeg over `image`; `setup` adjusts its defaults before compression starts. A libjpeg failure prints
// its message and ends the tool.
Bytes encode(const RgbImage& image, const Setup& setup) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  setup(info);
  jpeg_start_compress(&info, TRUE);
  const auto stride = static_cast<std::size_t>(image.width) * 3;
  while (info.next_scanline < info.image_height) {
    // libjpeg takes rows as mutable pointers but only reads them.
    JSAMPROW row = const_cast<JSAMPLE*>(image.rgb.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// Step sizes of 1 to 3, finest for the low frequencies (u + v small), a little coarser for the colour
// differences than for brightness. Row by row, as libjpeg takes them.
std::array<unsigned, 64> quantisationTable(int frequenciesPerStep) {
  std::array<unsigned, 64> table{};
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      table[static_cast<std::size_t>(v * 8 + u)] =
          static_cast<unsigned>(std::min(3, 1 + (u + v) / frequenciesPerStep));
    }
  }
  return table;
}

void setUpBackground(jpeg_compress_struct& info) {
  jpeg_set_colorspace(&info, JCS_YCbCr);
  for (int c = 0; c < 3; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  const std::array<unsigned, 64> luminance = quantisationTable(9);
  const std::array<unsigned, 64> chrominance = quantisationTable(6);
  jpeg_add_quant_table(&info, 0, luminance.data(), 100, TRUE);
  jpeg_add_quant_table(&info, 1, chrominance.data(), 100, TRUE);
  info.restart_interval = kRestartInterval;
  info.JFIF_major_version = 1;
  info.JFIF_minor_version = 2;
  info.density_unit = 1;  // dots per inch
  info.X_density = 72;
  info.Y_density = 72;
  info.write_Adobe_marker = TRUE;
}

void install(const HuffmanTable& table, JHUFF_TBL& target) {
  std::copy(table.codeCounts.begin(), table.codeCounts.end(), target.bits);
  std::copy(table.symbols.begin(), table.symbols.end(), target.huffval);
  target.sent_table = FALSE;
}

// A code for every symbol of the alphabet: those the picture never uses count once.
HuffmanTable fitEverySymbol(SymbolCounts counts, const std::vector<std::uint8_t>& alphabet) {
  for (const std::uint8_t symbol : alphabet) counts[symbol] = std::max<std::uint64_t>(counts[symbol], 1);
  return fitHuffmanTable(counts);
}

}  // namespace

Bytes encodeBackground(const RgbImage& picture) {
  // The first pass only yields the quantised coefficients, whose symbols the second pass's tables are fitted
  // to.
  const SymbolStatistics statistics = countSymbols(encode(picture, setUpBackground));
  return encode(picture, [&statistics](jpeg_compress_struct& info) {
    setUpBackground(info);
    for (std::size_t table = 0; table < 2; ++table) {
      install(fitEverySymbol(statistics.dc[table], dcSymbols()), *info.dc_huff_tbl_ptrs[table]);
      install(fitEverySymbol(statistics.ac[table], acSymbols()), *info.ac_huff_tbl_ptrs[table]);
    }
  });
}

Bytes encodeWithQuality(const RgbImage& image, int quality) {
  return encode(image, [quality](jpeg_compress_struct& info) { jpeg_set_quality(&info, quality, TRUE); });
}

}  // namespace vorn::assets
