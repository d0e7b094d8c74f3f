#pragma once

// Before Xlib, which defines Status as a macro.
#include "runtime/jpeg/jpeg_picture.h"

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

namespace vorn::e2e {

// What a person, or a window manager, sees of and does to another program's window on an X display.

// The first viewable window anywhere in the tree whose title (_NET_WM_NAME, else WM_NAME) is title. Waits
// for it to show; throws when it has not shown within the timeout.
Window waitForWindow(Display* display, const std::string& title, std::chrono::milliseconds timeout);

struct WindowSize {
  int width = 0;
  int height = 0;
};
WindowSize windowSize(Display* display, Window window);

// A property of 32-bit items, one long each as Xlib hands them over; empty when the window has none.
std::vector<unsigned long> cardinalProperty(Display* display, Window window, const char* name);

// Whether WM_NORMAL_HINTS tell a window manager that the window's size cannot change (minimum = maximum).
bool hasFixedSize(Display* display, Window window);

// The pixels of a window or pixmap from its top-left corner, 0x00BBGGRR like a decoded picture. The display
// must have a 24-bit TrueColor default visual.
Picture grab(Display* display, Drawable drawable, int width, int height);

// Asks the window to close, as a window manager does when its close button is pressed (WM_DELETE_WINDOW).
void requestClose(Display* display, Window window);

// A left click at (x, y) in the window, through xdotool on the display that displayEnvironment names.
void click(const std::string& displayEnvironment, Window window, int x, int y);

// Maps a window of one colour over the whole of the target, then unmaps it: the target must repaint.
void coverAndUncover(Display* display, Window target, unsigned long pixel);

// From now on the server keeps the window's pixels in a pixmap of ours (Composite), which holds the last
// picture that the window showed even after the window is gone.
Pixmap keepContents(Display* display, Window window);

}  // namespace vorn::e2e
