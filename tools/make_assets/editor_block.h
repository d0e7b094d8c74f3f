#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tools/make_assets/bytes.h"

namespace vorn::assets {

inline constexpr std::size_t kEditorResourceCount = 11;

// The payload of the APP13 segment in which the picture's editor keeps its own data. All numbers are
// big-endian.
//   identifier   "VornEdit" and a zero byte
//   resources    each: tag "VRES", a 16-bit id, a 32-bit data size, the data, a zero byte if the size is odd
// The eleven resources, in order: 0x0001 the resolution (72 dots per inch both ways), 0x0002 the thumbnail
// (`thumbnail`, a JPEG), then nine settings of the editor's own, 0x0100 to 0x0108, the last of which is
// `freeSpace` zero bytes kept for the editor's later use. No resource holds text.
Bytes makeEditorBlock(std::span<const std::uint8_t> thumbnail, std::size_t freeSpace);

}  // namespace vorn::assets
