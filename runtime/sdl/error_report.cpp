/*
 * Writes the report to standard error, flushed first, then shows the same text in the box.
 */
#include "runtime/sdl/error_report.h"

#include <cstdio>

namespace vorn {

void showErrorReport(const std::string& report, SDL_Window* parent) {
  std::fprintf(stderr, "%s\n", report.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vorn", report.c_str(), parent);
}

}  // namespace vorn
