#pragma once

#include "drawing_window/runtime.h"
#include "drawing_window/window.h"

namespace vorn {

// The Click handler of Form1. It makes the pixel the window's unit, then samples the window's own pixels
// and draws two ellipse outlines a step until its step counter has passed 400000 at a group end, where it
// calls runtime.End(). It never returns normally: a failed window operation, or a failing variant
// operation, leaves it as a RuntimeError. It holds a reference to the window for as long as it runs.
void DrawingRun(FormWindow& window, Runtime& runtime);

}  // namespace vorn
