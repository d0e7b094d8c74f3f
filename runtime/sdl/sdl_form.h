#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "drawing_window/form1.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "runtime/surface.h"
#include "runtime/surface_window.h"

namespace vorn {

// A window created from its stored description: its caption, its 32 x 32 icon, the client size in pixels
// at SurfaceWindow::kTwipsPerPixel, where the window system places it, resizable; the client area filled
// with BackColor and the picture painted over it at (0, 0). The client area's pixels live in a Surface and
// are shown through SDL's software window framebuffer.
// SDL's video subsystem must be initialised. Throws std::runtime_error when SDL cannot make the window, or
// the picture or the icon cannot be decoded.
class SdlForm {
 public:
  SdlForm(const FormDescription& description, const FormEvents& events);
  ~SdlForm();
  SdlForm(const SdlForm&) = delete;
  SdlForm& operator=(const SdlForm&) = delete;

  // Handles one event while the window waits for its click: a repaint, a resize (the picture stays at the
  // top-left, BackColor beyond it), a click (runs click(runtime)), a request to close. Returns false once the
  // window is to close; every other event is left to its default.
  bool handle(const SDL_Event& event, Runtime& runtime);

  // Runs the event table's Click (if any) over a SurfaceWindow on the window's own pixels. From here on the
  // window cannot be resized. Every outline shows on the window before Circle returns; between outlines, at
  // most every kServeIntervalMs, repaints are served, a request to close ends the process with status 0, and
  // every other event, clicks included, is dropped.
  void click(Runtime& runtime);

  SDL_Window* window() const { return window_.get(); }
  const Surface& surface() const { return surface_; }

  static constexpr std::uint64_t kServeIntervalMs = 16;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  bool insideClientArea(int x, int y) const;
  void present(const PixelRect& rect);
  void presentAll();
  void serveEventsDuringRun();

  const FormEvents events_;
  PenStyle pen_;
  Colour backColour_;
  Picture picture_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  Surface surface_;
  bool leftPressedInside_ = false;
  std::uint64_t lastServed_ = 0;
};

}  // namespace vorn
