#pragma once

#include <windows.h>

namespace vorn {

// A client area's pixels: a 32 bpp top-down DIB section selected into a memory DC, on which GDI draws and
// from which the window is painted.
class BackingStore {
 public:
  BackingStore(int width, int height);
  ~BackingStore();
  BackingStore(const BackingStore&) = delete;
  BackingStore& operator=(const BackingStore&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void fill(COLORREF colour);
  // Copies the part of the store inside `area` to the same place on `target`.
  void show(HDC target, const RECT& area) const;

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previousBitmap_;
};

}  // namespace vorn
