/*
 * Drives the program under test on a display. start launches it and waits for its window, and it
 * must come first because every later call uses window_. clientArea grabs the window at its
 * current size, and waitForClientArea polls that grab until a check holds or time runs out.
 * clickAndWaitForTheDrawing clicks and waits for the picture to change.
 * expectTheRunToEndTheProgram requires exit status 0 and reports the time since the click.
 */
#include "program_on_display.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace vorn::e2e {

using namespace std::chrono_literals;

void ProgramOnDisplay::start(const std::vector<std::string>& command,
                             const std::vector<std::string>& environment, std::chrono::milliseconds timeout) {
  program_ = std::make_unique<ChildProcess>(command, environment);
  // Waits up to the timeout for a window matched by "Vorn".
  window_ = waitForWindow(x(), "Vorn", timeout);
}

Picture ProgramOnDisplay::clientArea() const {
  // The size is read on every grab, so a resized window is grabbed whole.
  const WindowSize size = windowSize(x(), window_);
  return grab(x(), window_, size.width, size.height);
}

Picture ProgramOnDisplay::waitForClientArea(const std::function<bool(const Picture&)>& check,
                                            std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Picture shown = clientArea();
  // The check runs at least once even with no time left, and the last grab is returned whether or
  // not it passed.
  while (!check(shown) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    shown = clientArea();
  }
  return shown;
}

void ProgramOnDisplay::clickAndWaitForTheDrawing(const Picture& before, std::chrono::milliseconds timeout) {
  // Clicks at the centre of the picture taken before the click.
  click(display_.environment(), window_, before.width / 2, before.height / 2);
  const Picture shown =
      waitForClientArea([&before](const Picture& p) { return p.pixels != before.pixels; }, timeout);
  ASSERT_NE(shown.pixels, before.pixels) << "nothing was drawn after the click";
}

void ProgramOnDisplay::expectTheRunToEndTheProgram(std::chrono::steady_clock::time_point clicked,
                                                   std::chrono::milliseconds timeout) {
  const std::optional<int> status = program_->waitForExit(timeout);
  // Measured from the caller's click time, so the drawing itself is included.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
  // An empty status after a timeout compares unequal to 0, so the assertion fails.
  ASSERT_EQ(status, 0);
  RecordProperty("run_seconds", std::to_string(seconds));
  std::printf("the run took %.1f s from the click to the end of the process\n", seconds);
}

}  // namespace vorn::e2e
