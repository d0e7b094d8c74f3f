#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "virtual_display.h"
#include "x_window.h"

namespace vorn::e2e {

// A test of a program on an X display of its own, whose window titled "Vorn" is seen and driven from outside
// as a person would.
class ProgramOnDisplay : public ::testing::Test {
 protected:
  // Starts the command with the environment (which names display_ among its settings) and waits for the
  // window; throws when it has not shown within the timeout.
  void start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             std::chrono::milliseconds timeout);

  Display* x() const { return display_.connection(); }

  // The client area's pixels at this moment, at its size of this moment.
  Picture clientArea() const;

  // Grabs the client area until it passes the check or the timeout is over; gives the last grab.
  Picture waitForClientArea(const std::function<bool(const Picture&)>& check,
                            std::chrono::milliseconds timeout) const;

  // Clicks the middle of the client area, which shows before, and fails unless it shows something else
  // within the timeout.
  void clickAndWaitForTheDrawing(const Picture& before, std::chrono::milliseconds timeout);

  // Fails unless the program ends by itself with status 0 within the timeout. Records (run_seconds) and
  // prints how long it took from clicked to the end.
  void expectTheRunToEndTheProgram(std::chrono::steady_clock::time_point clicked,
                                   std::chrono::milliseconds timeout);

  VirtualDisplay display_;
  std::unique_ptr<ChildProcess> program_;
  Window window_ = None;
};

}  // namespace vorn::e2e
