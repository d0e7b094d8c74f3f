#pragma once

#include <cstdint>
#include <span>

namespace vorn {

// The files of assets/, embedded by the build.
extern const std::span<const std::uint8_t> kBackgroundJpeg;  // assets/background.jpg
extern const std::span<const std::uint8_t> kWindowIcon;      // assets/vorn.ico

}  // namespace vorn
