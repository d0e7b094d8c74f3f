/*
 * Plays the drawing program without a display. A Runtime whose End unwinds by throwing RunEnded is
 * caught in playDrawingRun. A window wrapper counts Point and Circle calls into a RunCounts. The
 * surface overload stacks SurfaceWindow under CountingWindow and plays the run on the wrapper.
 */
#include "runtime/offscreen_run.h"

#include <cmath>

#include "drawing_window/drawing_run.h"

namespace vorn {
namespace {

struct RunEnded {};

class OffscreenRuntime final : public Runtime {
 public:
  double Tan(double radians) override { return std::tan(radians); }
  // Throwing lets End leave DrawingRun from any depth and land in the catch in playDrawingRun.
  [[noreturn]] void End() override { throw RunEnded{}; }
};

// Passes every operation on, counting the pixel reads and the outlines.
class CountingWindow final : public FormWindow {
 public:
  // Both are held by reference: the wrapped window and counts must outlive this wrapper.
  CountingWindow(FormWindow& window, RunCounts& counts) : window_(window), counts_(counts) {}

  void AddRef() override { window_.AddRef(); }
  void Release() override { window_.Release(); }
  Status put_ScaleMode(std::int32_t mode) override { return window_.put_ScaleMode(mode); }
  Status get_ScaleWidth(float* width) override { return window_.get_ScaleWidth(width); }
  Status get_ScaleHeight(float* height) override { return window_.get_ScaleHeight(height); }
  Status Point(float x, float y, Colour* colour) override {
    ++counts_.points;
    return window_.Point(x, y, colour);
  }
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override {
    ++counts_.circles;
    // Every step draws exactly one outline with a given aspect.
    if (flags & kCircleAspectGiven) ++counts_.steps;
    return window_.Circle(flags, x, y, radius, colour, start, end, aspect);
  }

 private:
  FormWindow& window_;
  RunCounts& counts_;
};

}  // namespace

void playDrawingRun(FormWindow& window) {
  OffscreenRuntime runtime;
  try {
    DrawingRun(window, runtime);
  } catch (const RunEnded&) {
  }
}

RunCounts playDrawingRun(Surface& surface, PenStyle pen) {
  SurfaceWindow window(surface, pen);
  RunCounts counts;
  CountingWindow counting(window, counts);
  // counts is filled through the wrapper's reference as the run plays, so it is complete once this
  // returns.
  playDrawingRun(counting);
  return counts;
}

}  // namespace vorn
