#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

struct IPicture;

namespace vorn {

// A picture decoded by OLE from the bytes of an image file (here a JPEG). Needs COM initialised on the
// thread.
class OlePicture {
 public:
  // Throws std::runtime_error with the failing status if OLE cannot decode the bytes.
  explicit OlePicture(std::span<const std::uint8_t> file);
  ~OlePicture();
  OlePicture(const OlePicture&) = delete;
  OlePicture& operator=(const OlePicture&) = delete;

  // Draws the picture with its top-left corner at (0, 0) of `dc`, at its own size in that DC's pixels.
  void render(HDC dc) const;

 private:
  IPicture* picture_ = nullptr;
};

}  // namespace vorn
