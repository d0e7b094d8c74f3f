/*
 * Observes and drives another client's window on an X display through Xlib. waitForWindow walks
 * the whole window tree, depth first, for a viewable window with a given title, reading
 * _NET_WM_NAME and falling back to WM_NAME; the other functions take the Window it returns. grab
 * turns a window or pixmap into 0x00BBGGRR pixels using the default visual's masks, and
 * keepContents hands over a Composite pixmap that grab can read after the window is gone.
 * requestClose and coverAndUncover send requests and then flush or sync, so the server has acted
 * on them before the caller checks the result; click goes through xdotool instead.
 */
#include "x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <bit>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace vorn::e2e {
namespace {

// Hands Xlib-allocated buffers back to XFree when a unique_ptr goes out of scope, on every return
// path.
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

std::optional<std::string> utf8Title(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1024 32-bit units of type UTF8_STRING; a missing property or another type gives
  // no data, and the caller then falls back to WM_NAME.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &remaining,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  // The bytes are freed by owned on this early return as well.
  if (format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data), items);
}

std::optional<std::string> title(Display* display, Window window) {
  // A window with no usable _NET_WM_NAME, or only a non-UTF-8 one, is looked up through
  // XFetchName.
  if (std::optional<std::string> utf8 = utf8Title(display, window)) return utf8;
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return std::nullopt;
  const std::unique_ptr<char, XFreeDeleter> owned(name);
  return std::string(name);
}

bool viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Pre-order search: each child is checked itself before its subtree, so the first match in
// stacking order, nearest the top, wins. A window with no title gives nullopt, which never equals
// wanted.
std::optional<Window> findWindow(Display* display, Window parent, const std::string& wanted) {
  Window root = None;
  Window parentOfParent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return std::nullopt;
  const std::unique_ptr<Window, XFreeDeleter> owned(children);
  for (unsigned int i = 0; i < count; ++i) {
    // A titled window that is not yet mapped, or is inside an unmapped parent, does not count, so
    // a wait goes on until it is actually shown.
    if (title(display, children[i]) == wanted && viewable(display, children[i])) return children[i];
    if (std::optional<Window> found = findWindow(display, children[i], wanted)) return found;
  }
  return std::nullopt;
}

// The value of the channel that mask selects, as the low byte.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  // The mask's trailing zero count is its shift, so with mask 0xFF0000 the pixel 0x123456 gives
  // 0x12.
  return static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xFFu;
}

}  // namespace

Window waitForWindow(Display* display, const std::string& wanted, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The tree is searched once before the deadline is checked, so even a zero timeout finds a
    // window that is already there.
    if (std::optional<Window> found = findWindow(display, DefaultRootWindow(display), wanted)) return *found;
    if (std::chrono::steady_clock::now() >= deadline)
      throw std::runtime_error("no window \"" + wanted + "\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

WindowSize windowSize(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) throw std::runtime_error("no such window");
  return {attributes.width, attributes.height};
}

std::vector<unsigned long> cardinalProperty(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // Up to 1 << 20 items of type CARDINAL; any other type, a missing property or a format other
  // than 32 gives an empty vector.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, XA_CARDINAL,
                         &type, &format, &items, &remaining, &data) != Success ||
      data == nullptr) {
    return {};
  }
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  if (format != 32) return {};
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  return std::vector<unsigned long>(values, values + items);
}

bool hasFixedSize(Display* display, Window window) {
  XSizeHints hints{};
  long supplied = 0;
  // A window without WM_NORMAL_HINTS counts as resizable.
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return false;
  // Both flags must be set and the limits equal, e.g. min 1016 x 684 with max 1016 x 684; a
  // minimum alone does not fix the size.
  return (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0 &&
         hints.min_width == hints.max_width && hints.min_height == hints.max_height;
}

Picture grab(Display* display, Drawable drawable, int width, int height) {
  const std::unique_ptr<XImage, ImageDeleter> image(
      XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                AllPlanes, ZPixmap));
  if (!image) throw std::runtime_error("XGetImage failed");
  // A pixmap's image carries no colour masks; the default visual's are those of the screen.
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  Picture picture{width, height, {}};
  picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      // Red ends up in the low byte and blue in the third, so a screen pixel 0x123456 with red in
      // its high byte becomes 0x563412.
      picture.pixels.push_back(channel(pixel, visual->red_mask) | channel(pixel, visual->green_mask) << 8 |
                               channel(pixel, visual->blue_mask) << 16);
    }
  }
  return picture;
}

void requestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The l[0] atom names the protocol being invoked and l[1] the time; the event is sent straight
  // to the window with no event mask.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Xlib buffers requests, and without the flush the event could stay in this process and never
  // reach the program.
  XFlush(display);
}

void click(const std::string& displayEnvironment, Window window, int x, int y) {
  // The coordinates are relative to the window, and xdotool gets ten seconds; runToEnd's status
  // must be 0 or this throws.
  const int status = runToEnd({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                               std::to_string(y), "click", "1"},
                              {displayEnvironment}, std::chrono::seconds(10));
  if (status != 0) throw std::runtime_error("xdotool failed");
}

void coverAndUncover(Display* display, Window target, unsigned long pixel) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, target, &attributes);
  Window child = None;
  int x = 0;
  int y = 0;
  // The cover is a child of the root, so the target's origin is translated to root coordinates.
  XTranslateCoordinates(display, target, attributes.root, 0, 0, &x, &y, &child);
  XSetWindowAttributes settings{};
  settings.background_pixel = pixel;
  // Override-redirect keeps a window manager from moving or decorating the cover, so it lies
  // exactly over the target.
  settings.override_redirect = True;
  const Window cover = XCreateWindow(display, attributes.root, x, y, static_cast<unsigned>(attributes.width),
                                     static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWBackPixel | CWOverrideRedirect, &settings);
  XMapRaised(display, cover);
  // The first sync makes the server map and paint the cover before it is taken away; the second
  // makes the uncovering done before the caller grabs.
  XSync(display, False);
  XUnmapWindow(display, cover);
  XDestroyWindow(display, cover);
  XSync(display, False);
}

Pixmap keepContents(Display* display, Window window) {
  // Automatic redirection keeps the window shown on screen while the server also keeps its
  // contents off-screen.
  XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
  const Pixmap pixmap = XCompositeNameWindowPixmap(display, window);
  // The sync makes the pixmap exist on the server before the caller relies on it.
  XSync(display, False);
  return pixmap;
}

}  // namespace vorn::e2e
