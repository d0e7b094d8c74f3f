#include "runtime/sdl/sdl_runtime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vorn {

// End is called from deep inside the run, with the window, SDL and the display connection all in use on the
// stack. std::exit would run static destructors and library exit handlers under them; std::_Exit leaves
// everything to the system, which also closes the display connection and so takes the window away.
void endProcess(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

double SdlRuntime::Tan(double radians) { return std::tan(radians); }

void SdlRuntime::End() { endProcess(0); }

}  // namespace vorn
