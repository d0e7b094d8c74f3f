#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vorn::assets {

using Bytes = std::vector<std::uint8_t>;

// Appends an unsigned value of `width` bytes, most significant byte first (JPEG, ICC) or last (icon files).
inline void appendBigEndian(Bytes& out, std::uint32_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendLittleEndian(Bytes& out, std::uint32_t value, int width) {
  for (int shift = 0; shift < 8 * width; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void append(Bytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace vorn::assets
