#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "drawing_window/runtime.h"
#include "drawing_window/window.h"

namespace vorn {

// A window's stored description, fixed when the program is built and read once by the runtime layer
// when it creates the window.
struct FormDescription {
  std::string_view name;
  std::string_view caption;
  std::uint32_t backColor;  // a colour reference; top bit set: a system colour, low bits its index
  std::int16_t drawWidth;   // pixels
  std::uint8_t drawMode;    // R2_ raster operation
  std::span<const std::uint8_t> picture;  // JPEG, painted at the client area's top-left at its own size
  std::span<const std::uint8_t> icon;     // .ico
  std::int32_t clientLeft;                // twips; not where the window opens
  std::int32_t clientTop;
  std::int32_t clientWidth;   // twips
  std::int32_t clientHeight;  // twips
  std::uint8_t startUpPosition;  // 3: where the window system places new windows
};

// The window's event table. An empty entry gets the runtime's default handling.
struct FormEvents {
  void (*Click)(FormWindow& window, Runtime& runtime) = nullptr;
};

inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr int kTwipsPerInch = 1440;

// Form1: the program's only window and its start-up object.
const FormDescription& form1Description();
const FormEvents& form1Events();

}  // namespace vorn
