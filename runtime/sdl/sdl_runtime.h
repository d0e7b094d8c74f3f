#pragma once

#include "drawing_window/runtime.h"

namespace vorn {

// Ends the process at once with the status, from wherever it is called: standard output and error are
// flushed, and nothing else runs, neither destructors nor exit handlers.
[[noreturn]] void endProcess(int status);

// The language runtime of the Linux program: the C library's tangent, and End as endProcess(0).
class SdlRuntime final : public Runtime {
 public:
  double Tan(double radians) override;
  [[noreturn]] void End() override;
};

}  // namespace vorn
