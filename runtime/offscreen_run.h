#pragma once

#include "runtime/surface.h"
#include "runtime/surface_window.h"

namespace vorn {

// What a whole drawing run did, played on a surface with no window behind it.
struct RunCounts {
  long steps = 0;
  long points = 0;
  long circles = 0;
};

// Plays the whole drawing run on the window, with the C library's tangent. Returns when the run ends the
// program.
void playDrawingRun(FormWindow& window);

// Plays the whole drawing run on the surface, which holds the client area as it stands at the click, with
// the given pen. Returns when the run ends the program. Tan is the C library's tangent.
RunCounts playDrawingRun(Surface& surface, PenStyle pen);

}  // namespace vorn
