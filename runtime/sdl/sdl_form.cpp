#include "runtime/sdl/sdl_form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/form_runtime.h"
#include "runtime/sdl/framebuffer_copy.h"
#include "runtime/sdl/sdl_error.h"
#include "runtime/sdl/sdl_runtime.h"
#include "runtime/sdl/window_icon.h"

namespace vorn {
namespace {

constexpr int kIconSize = 32;
constexpr std::uint32_t kColourWindow = 5;  // the system colour of window backgrounds
constexpr Colour kWhite = 0xFFFFFF;

// A colour reference as a pixel colour. Of the system colours, this desktop knows the window background.
Colour pixelColour(std::uint32_t reference) {
  if ((reference & kSystemColourFlag) == 0) return reference & 0xFFFFFF;
  if ((reference & ~kSystemColourFlag) == kColourWindow) return kWhite;
  throw std::runtime_error("BackColor: system colour " + std::to_string(reference & ~kSystemColourFlag) +
                           " is not known here");
}

SDL_Window* createWindow(const FormDescription& description) {
  // A software framebuffer, so that showing a changed rectangle is a plain copy to the display: no texture
  // upload and no wait for the vertical blank stands between an outline and its appearance.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The click that brings the window to the front is a click on it too, as with Windows' own windows. SDL
  // would otherwise drop a click that comes within a few milliseconds of the window's getting the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Window* window = SDL_CreateWindow(
      std::string(description.caption).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
      twipsToPixels(description.clientWidth, SurfaceWindow::kTwipsPerPixel),
      twipsToPixels(description.clientHeight, SurfaceWindow::kTwipsPerPixel),
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) throw sdlError("SDL_CreateWindow");
  return window;
}

// The client area at the window's present size: BackColor, and the picture over it from the top-left.
Surface clientArea(SDL_Window* window, Colour backColour, const Picture& picture) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  Surface surface(width, height, backColour);
  surface.paint(picture.pixels.data(), picture.width, picture.height);
  return surface;
}

bool isWindowEvent(const SDL_Event& event, SDL_WindowEventID id) {
  return event.type == SDL_WINDOWEVENT && event.window.event == id;
}

bool isCloseRequest(const SDL_Event& event) {
  return event.type == SDL_QUIT || isWindowEvent(event, SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

SdlForm::SdlForm(const FormDescription& description, const FormEvents& events)
    : events_(events),
      pen_{description.drawWidth, description.drawMode},
      backColour_(pixelColour(description.backColor)),
      picture_(decodeJpeg(description.picture)),
      window_(createWindow(description)),
      surface_(clientArea(window_.get(), backColour_, picture_)) {
  const OwnedSurface icon = loadIcon(description.icon, kIconSize);
  SDL_SetWindowIcon(window_.get(), icon.get());
  presentAll();
  SDL_ShowWindow(window_.get());
}

SdlForm::~SdlForm() = default;

bool SdlForm::handle(const SDL_Event& event, Runtime& runtime) {
  if (isCloseRequest(event)) return false;
  if (isWindowEvent(event, SDL_WINDOWEVENT_SIZE_CHANGED)) {
    surface_ = clientArea(window_.get(), backColour_, picture_);
    presentAll();
  } else if (isWindowEvent(event, SDL_WINDOWEVENT_EXPOSED)) {
    presentAll();
  } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
    leftPressedInside_ = insideClientArea(event.button.x, event.button.y);
  } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
    if (std::exchange(leftPressedInside_, false) && insideClientArea(event.button.x, event.button.y)) {
      click(runtime);
    }
  }
  return true;
}

void SdlForm::click(Runtime& runtime) {
  if (events_.Click == nullptr) return;
  SDL_SetWindowResizable(window_.get(), SDL_FALSE);
  lastServed_ = SDL_GetTicks64();
  SurfaceWindow window(surface_, pen_, [this](const PixelRect& changed) {
    present(changed);
    serveEventsDuringRun();
  });
  events_.Click(window, runtime);
}

bool SdlForm::insideClientArea(int x, int y) const {
  return x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height();
}

void SdlForm::present(const PixelRect& rect) {
  SDL_Surface* framebuffer = SDL_GetWindowSurface(window_.get());
  if (framebuffer == nullptr) throw sdlError("SDL_GetWindowSurface");
  // The framebuffer has the window's size, which may differ from the surface's if the window system
  // resized the window during the run.
  const PixelRect shown{std::max(rect.left, 0), std::max(rect.top, 0),
                        std::min({rect.right, surface_.width(), framebuffer->w}),
                        std::min({rect.bottom, surface_.height(), framebuffer->h})};
  if (shown.empty()) return;
  copyToFramebuffer(surface_, shown, *framebuffer);
  const SDL_Rect area{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
  if (SDL_UpdateWindowSurfaceRects(window_.get(), &area, 1) != 0)
    throw sdlError("SDL_UpdateWindowSurfaceRects");
}

void SdlForm::presentAll() { present({0, 0, surface_.width(), surface_.height()}); }

void SdlForm::serveEventsDuringRun() {
  const std::uint64_t now = SDL_GetTicks64();
  if (now - lastServed_ < kServeIntervalMs) return;
  lastServed_ = now;
  bool repaint = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (isCloseRequest(event)) endProcess(0);
    repaint = repaint || isWindowEvent(event, SDL_WINDOWEVENT_EXPOSED) ||
              isWindowEvent(event, SDL_WINDOWEVENT_SIZE_CHANGED);
  }
  if (repaint) presentAll();
}

}  // namespace vorn
