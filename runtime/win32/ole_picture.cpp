#include "runtime/win32/ole_picture.h"

#include <olectl.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vorn {
namespace {

constexpr int kHimetricPerInch = 2540;

[[noreturn]] void fail(const char* what, HRESULT status) {
  char text[96];
  std::snprintf(text, sizeof text, "%s (status 0x%08lX)", what, static_cast<unsigned long>(status));
  throw std::runtime_error(text);
}

}  // namespace

OlePicture::OlePicture(std::span<const std::uint8_t> file) {
  // The stream owns a movable copy of the bytes and frees it when released.
  const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, file.size());
  if (!copy) fail("cannot copy the picture", E_OUTOFMEMORY);
  std::memcpy(GlobalLock(copy), file.data(), file.size());
  GlobalUnlock(copy);
  IStream* stream = nullptr;
  HRESULT status = CreateStreamOnHGlobal(copy, TRUE, &stream);
  if (FAILED(status)) {
    GlobalFree(copy);
    fail("cannot open the picture as a stream", status);
  }
  status = OleLoadPicture(stream, static_cast<LONG>(file.size()), FALSE, IID_IPicture,
                          reinterpret_cast<void**>(&picture_));
  stream->Release();
  if (FAILED(status)) fail("cannot decode the picture", status);
}

OlePicture::~OlePicture() { picture_->Release(); }

void OlePicture::render(HDC dc) const {
  // OLE keeps a picture's size in HIMETRIC (0.01 mm); the DC's logical inch turns it back into pixels.
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  const int pixelsWide = MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), kHimetricPerInch);
  const int pixelsHigh = MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), kHimetricPerInch);
  // The source rectangle runs upwards in HIMETRIC, so it starts at the bottom with a negative height.
  const HRESULT status =
      picture_->Render(dc, 0, 0, pixelsWide, pixelsHigh, 0, height, width, -height, nullptr);
  if (FAILED(status)) fail("cannot draw the picture", status);
}

}  // namespace vorn
