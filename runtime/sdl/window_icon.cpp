/*
 * Turns the bytes of an .ico file into an SDL surface for a window icon. singleImage walks the
 * icon directory for an entry of the wanted square size and builds a new one-entry file around
 * that entry's image data. loadIcon decodes that file, or the original bytes when no entry matches
 * or the directory is cut short, through a memory stream with SDL2_image. A failure to open the
 * stream or to decode throws.
 */
#include "runtime/sdl/window_icon.h"

#include <SDL_image.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/sdl/sdl_error.h"

namespace vorn {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Reads `length` bytes at `at` as little-endian, starting from the last byte and shifting it
// upwards; the bytes 0x10 0x00 with length 2 give 16. The caller keeps at + length within the
// span.
std::uint32_t readLe(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t i = length; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

// The file cut down to its size x size image, with the directory rewritten to point at it. SDL2_image
// decodes the entry with the most colours (the first of equals), so a file of one image leaves it no choice.
std::optional<std::vector<std::uint8_t>> singleImage(std::span<const std::uint8_t> ico, int size) {
  if (ico.size() < kHeaderSize) return std::nullopt;
  // The image count sits in header bytes 4 and 5; the check below stops at a directory that runs
  // past the file.
  const std::size_t count = readLe(ico, 4, 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeaderSize + i * kEntrySize;
    if (entry + kEntrySize > ico.size()) return std::nullopt;
    const int width = ico[entry] == 0 ? 256 : ico[entry];  // 0 stands for 256
    const int height = ico[entry + 1] == 0 ? 256 : ico[entry + 1];
    const std::size_t bytes = readLe(ico, entry + 8, 4);
    const std::size_t offset = readLe(ico, entry + 12, 4);
    // The byte count is tested against what is left after the offset, so offset + bytes cannot
    // wrap; entries whose data would leave the file are passed over.
    if (width != size || height != size || offset > ico.size() || bytes > ico.size() - offset) continue;

    std::vector<std::uint8_t> file(ico.begin(), ico.begin() + kHeaderSize);
    // The copied header now declares a single image.
    file[4] = 1;
    file[5] = 0;
    // Keeps the entry's first 12 bytes (size, colours, planes, bit depth, byte count); its offset
    // is then replaced by 22, where the image data follows the lone entry.
    file.insert(file.end(), ico.begin() + static_cast<std::ptrdiff_t>(entry),
                ico.begin() + static_cast<std::ptrdiff_t>(entry + 12));
    constexpr std::uint8_t kImageStart = kHeaderSize + kEntrySize;
    file.insert(file.end(), {kImageStart, 0, 0, 0});
    file.insert(file.end(), ico.begin() + static_cast<std::ptrdiff_t>(offset),
                ico.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
    return file;
  }
  return std::nullopt;
}

}  // namespace

OwnedSurface loadIcon(std::span<const std::uint8_t> ico, int size) {
  const std::optional<std::vector<std::uint8_t>> single = singleImage(ico, size);
  const std::span<const std::uint8_t> file = single ? std::span<const std::uint8_t>(*single) : ico;
  // The span points into `single` or `ico`, and both outlive the stream.
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (source == nullptr) throw sdlError("SDL_RWFromConstMem");
  OwnedSurface icon(IMG_LoadICO_RW(source));
  // The stream is closed here whether or not decoding succeeded.
  SDL_RWclose(source);
  if (!icon) throw sdlError("IMG_LoadICO_RW");
  return icon;
}

}  // namespace vorn
