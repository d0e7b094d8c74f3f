#include "tools/make_assets/editor_block.h"

#include <initializer_list>
#include <string_view>

#include "tools/make_assets/thumbnail.h"

namespace vorn::assets {
namespace {

constexpr std::string_view kIdentifier{"VornEdit\0", 9};

// Numbers given as (value, width in bytes) pairs.
Bytes numbers(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
  Bytes data;
  for (const auto& [value, width] : fields) appendBigEndian(data, value, width);
  return data;
}

void appendResource(Bytes& block, std::uint16_t id, std::span<const std::uint8_t> data) {
  append(block, Bytes{'V', 'R', 'E', 'S'});
  appendBigEndian(block, id, 2);
  appendBigEndian(block, static_cast<std::uint32_t>(data.size()), 4);
  append(block, data);
  if (data.size() % 2 != 0) block.push_back(0);
}

}  // namespace

Bytes makeEditorBlock(std::span<const std::uint8_t> thumbnail, std::size_t freeSpace) {
  constexpr std::uint32_t kDotsPerInch = 72 << 16;  // 16.16 fixed point
  constexpr std::uint32_t kInches = 1;
  Bytes block(kIdentifier.begin(), kIdentifier.end());
  appendResource(block, 0x0001, numbers({{kDotsPerInch, 4}, {kInches, 2}, {kDotsPerInch, 4}, {kInches, 2}}));

  constexpr std::uint32_t kJpegFormat = 1;
  Bytes preview = numbers({{kJpegFormat, 2},
                           {kThumbnailWidth, 2},
                           {kThumbnailHeight, 2},
                           {static_cast<std::uint32_t>(thumbnail.size()), 4}});
  append(preview, thumbnail);
  appendResource(block, 0x0002, preview);

  appendResource(block, 0x0100, numbers({{32, 2}, {4, 2}, {0, 1}}));   // grid: spacing, subdivisions, shown
  appendResource(block, 0x0101, numbers({{0, 2}}));                    // guides: none
  appendResource(block, 0x0102, numbers({{100, 2}, {0, 2}, {0, 2}}));  // view: zoom percent, scroll x, y
  appendResource(block, 0x0103, numbers({{100, 2}, {1, 1}}));          // print: scale percent, centred
  appendResource(block, 0x0104, numbers({{3, 1}, {8, 1}}));            // colour: RGB, 8 bits a channel
  appendResource(block, 0x0105, numbers({{1, 2}, {0, 2}}));            // layers: count, active one
  appendResource(block, 0x0106, numbers({{8, 2}, {100, 1}}));          // brush: width, hardness percent
  appendResource(block, 0x0107, numbers({{0x000000, 3}, {0xFFFFFF, 3}}));  // foreground and background colour
  appendResource(block, 0x0108, Bytes(freeSpace, 0));
  return block;
}

}  // namespace vorn::assets
