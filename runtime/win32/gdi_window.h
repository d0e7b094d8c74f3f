#pragma once

#include <windows.h>

#include <functional>

#include "runtime/scaled_window.h"
#include "runtime/win32/backing_store.h"

namespace vorn {

// A FormWindow that draws with GDI on a window's backing store, with the unit and argument rules of
// ScaledWindow; the twip is the display's, twipsPerPixel to the pixel. Point off the store gives CLR_INVALID.
// Circle strokes GDI's Ellipse with a PS_SOLID pen drawWidth pixels wide in the colour as given (so GDI
// decides what CLR_INVALID draws), the null brush and SetROP2(drawMode), in a box centred on the nearest
// pixel; semi-axes count up to 2^15 pixels. After every Circle, onDrawn (if set) receives the rectangle of
// the store that it may have changed, empty if none, so that the window can show it at once.
class GdiWindow final : public ScaledWindow {
 public:
  GdiWindow(BackingStore& store, PenStyle pen, int twipsPerPixel,
            std::function<void(const RECT&)> onDrawn = {});
  ~GdiWindow();
  GdiWindow(const GdiWindow&) = delete;
  GdiWindow& operator=(const GdiWindow&) = delete;

  Status Point(float x, float y, Colour* colour) override;
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override;

 private:
  int clientWidth() const override { return store_.width(); }
  int clientHeight() const override { return store_.height(); }
  void selectPen(Colour colour);

  BackingStore& store_;
  std::function<void(const RECT&)> onDrawn_;
  HPEN penHandle_ = nullptr;
  Colour penColour_ = 0;
  HGDIOBJ previousPen_ = nullptr;
  HGDIOBJ previousBrush_ = nullptr;
  int previousRop_ = 0;
};

}  // namespace vorn
