#pragma once

#include <windows.h>

#include <functional>

#include "drawing_window/window.h"
#include "runtime/surface_window.h"
#include "runtime/win32/backing_store.h"

namespace vorn {

// A FormWindow that draws with GDI on a window's backing store, with the statuses and argument rules of
// SurfaceWindow. The unit starts as the twip, at the display's twips per pixel (ScaleMode 1); ScaleMode 3
// makes it the pixel. Point off the store gives CLR_INVALID. Circle strokes GDI's Ellipse with a PS_SOLID pen
// drawWidth pixels wide in the colour as given (so GDI decides what CLR_INVALID draws), the null brush and
// SetROP2(drawMode), in a box centred on the nearest pixel; semi-axes count up to 2^15 pixels. After every
// Circle, onDrawn (if set) receives the rectangle of the store that it may have changed, empty if none, so
// that the window can show it at once.
class GdiWindow final : public FormWindow {
 public:
  GdiWindow(BackingStore& store, PenStyle pen, int twipsPerPixel,
            std::function<void(const RECT&)> onDrawn = {});
  ~GdiWindow();
  GdiWindow(const GdiWindow&) = delete;
  GdiWindow& operator=(const GdiWindow&) = delete;

  void AddRef() override;
  void Release() override;
  int references() const { return references_; }

  Status put_ScaleMode(std::int32_t mode) override;
  Status get_ScaleWidth(float* width) override;
  Status get_ScaleHeight(float* height) override;
  Status Point(float x, float y, Colour* colour) override;
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override;

 private:
  void selectPen(Colour colour);

  BackingStore& store_;
  PenStyle pen_;
  int twipsPerPixel_;
  std::function<void(const RECT&)> onDrawn_;
  double unitsPerPixel_;
  int references_ = 0;
  HPEN penHandle_ = nullptr;
  Colour penColour_ = 0;
  HGDIOBJ previousPen_ = nullptr;
  HGDIOBJ previousBrush_ = nullptr;
  int previousRop_ = 0;
};

}  // namespace vorn
