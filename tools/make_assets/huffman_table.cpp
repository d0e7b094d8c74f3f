#include "tools/make_assets/huffman_table.h"

#include <algorithm>
#include <cstddef>

namespace vorn::assets {

std::vector<std::uint8_t> dcSymbols() {
  std::vector<std::uint8_t> symbols;
  for (std::uint8_t size = 0; size <= 11; ++size) symbols.push_back(size);
  return symbols;
}

std::vector<std::uint8_t> acSymbols() {
  std::vector<std::uint8_t> symbols{0x00, 0xF0};
  for (int run = 0; run < 16; ++run) {
    for (int size = 1; size <= 10; ++size) symbols.push_back(static_cast<std::uint8_t>(run << 4 | size));
  }
  return symbols;
}

HuffmanTable fitHuffmanTable(const SymbolCounts& counts) {
  // Symbol 256 is a stand-in with the least weight. It takes one of the longest codes, which then goes
  // unused, so that the code of all 1 bits at that length stays free.
  constexpr std::size_t kNodes = 257;
  std::array<std::uint64_t, kNodes> weight{};
  std::copy(counts.begin(), counts.end(), weight.begin());
  weight[256] = 1;
  std::array<int, kNodes> length{};
  std::array<int, kNodes> next{};  // each tree node as a chain of the symbols beneath it
  next.fill(-1);

  for (;;) {
    int least = -1;
    int second = -1;
    for (int node = 0; node < static_cast<int>(kNodes); ++node) {
      const std::uint64_t w = weight[static_cast<std::size_t>(node)];
      if (w == 0) continue;
      if (least < 0 || w < weight[static_cast<std::size_t>(least)]) {
        second = least;
        least = node;
      } else if (second < 0 || w < weight[static_cast<std::size_t>(second)]) {
        second = node;
      }
    }
    if (second < 0) break;
    weight[static_cast<std::size_t>(least)] += weight[static_cast<std::size_t>(second)];
    weight[static_cast<std::size_t>(second)] = 0;
    // Joining the two nodes puts every symbol beneath them one level deeper.
    int symbol = least;
    for (;;) {
      ++length[static_cast<std::size_t>(symbol)];
      const int following = next[static_cast<std::size_t>(symbol)];
      if (following < 0) break;
      symbol = following;
    }
    next[static_cast<std::size_t>(symbol)] = second;
    for (symbol = second; symbol >= 0; symbol = next[static_cast<std::size_t>(symbol)]) {
      ++length[static_cast<std::size_t>(symbol)];
    }
  }

  std::vector<int> codesOfLength(kNodes + 1, 0);
  for (const int bits : length) {
    if (bits > 0) ++codesOfLength[static_cast<std::size_t>(bits)];
  }
  // Bring the longest codes up to 16 bits: two codes of length n give way to one of length n - 1 (the prefix
  // they shared), and a code of a shorter length j becomes two of length j + 1. The code stays complete.
  for (std::size_t bits = kNodes; bits > 16; --bits) {
    while (codesOfLength[bits] > 0) {
      std::size_t shorter = bits - 2;
      while (codesOfLength[shorter] == 0) --shorter;
      codesOfLength[bits] -= 2;
      codesOfLength[bits - 1] += 1;
      codesOfLength[shorter + 1] += 2;
      codesOfLength[shorter] -= 1;
    }
  }
  std::size_t longest = 16;
  while (codesOfLength[longest] == 0) --longest;
  --codesOfLength[longest];  // the stand-in's code

  HuffmanTable table;
  for (std::size_t bits = 1; bits <= 16; ++bits)
    table.codeCounts[bits] = static_cast<std::uint8_t>(codesOfLength[bits]);
  std::vector<int> symbols;
  for (int symbol = 0; symbol < 256; ++symbol) {
    if (length[static_cast<std::size_t>(symbol)] > 0) symbols.push_back(symbol);
  }
  // Shorter codes go to the more frequent symbols; within a length, symbols keep their numeric order.
  std::stable_sort(symbols.begin(), symbols.end(), [&length](int a, int b) {
    return length[static_cast<std::size_t>(a)] < length[static_cast<std::size_t>(b)];
  });
  for (const int symbol : symbols) table.symbols.push_back(static_cast<std::uint8_t>(symbol));
  return table;
}

}  // namespace vorn::assets
