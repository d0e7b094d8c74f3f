#pragma once

#include <cstdint>
#include <span>

#include "tools/make_assets/bytes.h"

namespace vorn::assets {

namespace marker {
inline constexpr std::uint8_t kSoi = 0xD8;
inline constexpr std::uint8_t kEoi = 0xD9;
inline constexpr std::uint8_t kApp0 = 0xE0;
inline constexpr std::uint8_t kApp2 = 0xE2;
inline constexpr std::uint8_t kApp13 = 0xED;
inline constexpr std::uint8_t kApp14 = 0xEE;
inline constexpr std::uint8_t kDqt = 0xDB;
inline constexpr std::uint8_t kSof0 = 0xC0;
inline constexpr std::uint8_t kDri = 0xDD;
inline constexpr std::uint8_t kDht = 0xC4;
inline constexpr std::uint8_t kSos = 0xDA;
}  // namespace marker

inline constexpr std::size_t kMaxSegmentPayload = 0xFFFF - 2;

// A whole marker segment: 0xFF, the marker, the length (which counts itself) and `payload`. Throws
// std::invalid_argument when the payload is longer than kMaxSegmentPayload.
Bytes makeSegment(std::uint8_t marker, std::span<const std::uint8_t> payload);

// Puts a JPEG with one scan, as libjpeg writes it, into the order SOI, APP0, `app13`, `app2`, APP14, DQT,
// SOF0, DRI, DHT, SOS, entropy-coded data, EOI. The quantisation and Huffman tables, which libjpeg writes in
// a segment each, are merged into one DQT and one DHT segment, tables in the order met; every other segment
// keeps its bytes. `app13` and `app2` are whole segments. Throws std::runtime_error when `encoded` holds
// other segments or lacks one of these.
Bytes arrangeSegments(std::span<const std::uint8_t> encoded, std::span<const std::uint8_t> app13,
                      std::span<const std::uint8_t> app2);

}  // namespace vorn::assets
