/*
 * Holds a window's pixels in a 32-bit DIB section selected into a memory DC. GDI draws on dc(),
 * fill covers the whole store, and show copies a rectangle to the same place on another DC.
 */
#include "runtime/win32/backing_store.h"

#include <stdexcept>

namespace vorn {

BackingStore::BackingStore(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes row 0 the top row, matching client coordinates.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  dc_ = CreateCompatibleDC(nullptr);
  // The destructor does not run after a throw, so whichever handle was created is freed here.
  if (!bitmap_ || !dc_) {
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    throw std::runtime_error("cannot create the window's backing store");
  }
  // The DC's original bitmap is kept so that the destructor can select it back before deleting the
  // DC and the section.
  previousBitmap_ = SelectObject(dc_, bitmap_);
}

BackingStore::~BackingStore() {
  SelectObject(dc_, previousBitmap_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

void BackingStore::fill(COLORREF colour) {
  const RECT all{0, 0, width_, height_};
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

void BackingStore::show(HDC target, const RECT& area) const {
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_, area.left,
         area.top, SRCCOPY);
}

}  // namespace vorn
