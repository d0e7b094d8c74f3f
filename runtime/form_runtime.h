#pragma once

#include <cmath>
#include <cstdint>

#include "drawing_window/form1.h"

namespace vorn {

// Creates the start-up window from its stored description, shows it and runs the event loop until the
// program ends. Each platform layer (sdl/, win32/) implements it. Returns the process's exit status.
int runForm(const FormDescription& description, const FormEvents& events);

// A length in twips as whole pixels, to the nearest pixel.
inline int twipsToPixels(std::int32_t twips, int twipsPerPixel) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

}  // namespace vorn
