#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vorn::assets {

// A Huffman table as a DHT segment stores it: codeCounts[n] codes of n bits (codeCounts[0] stays 0), then the
// symbols in the order of their codes.
struct HuffmanTable {
  std::array<std::uint8_t, 17> codeCounts{};
  std::vector<std::uint8_t> symbols;
};

using SymbolCounts = std::array<std::uint64_t, 256>;

// The symbols of a baseline DC table (the bit sizes of a difference, 0 to 11) and of an AC table (end of
// block 0x00, a run of sixteen zeros 0xF0, and run << 4 | size for runs 0 to 15 and sizes 1 to 10).
std::vector<std::uint8_t> dcSymbols();
std::vector<std::uint8_t> acSymbols();

// The optimal Huffman code for `counts` (how often each symbol occurs) with codes of at most 16 bits. Symbols
// with a count of 0 get no code, and no code consists of 1 bits only, as JPEG requires.
HuffmanTable fitHuffmanTable(const SymbolCounts& counts);

}  // namespace vorn::assets
