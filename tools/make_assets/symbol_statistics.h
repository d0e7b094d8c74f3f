#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tools/make_assets/huffman_table.h"

namespace vorn::assets {

// How often the entropy coder of a JPEG emits each symbol, per Huffman table number.
struct SymbolStatistics {
  std::array<SymbolCounts, 2> dc{};
  std::array<SymbolCounts, 2> ac{};
};

// Reads the quantised coefficients of a sequential JPEG with one interleaved scan back (libjpeg decodes them
// without loss) and counts the symbols that baseline Huffman coding of them emits, whatever tables the file
// itself uses. DC predictions start again at every restart interval, as the file's DRI says.
SymbolStatistics countSymbols(std::span<const std::uint8_t> jpeg);

}  // namespace vorn::assets
