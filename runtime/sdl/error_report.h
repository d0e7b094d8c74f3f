#pragma once

#include <SDL.h>

#include <string>

namespace vorn {

// Shows an error report (see errorReport) on standard error and in a message box titled "Vorn" over the
// parent window (which may be null). Where no message box can be shown, standard error alone carries it.
void showErrorReport(const std::string& report, SDL_Window* parent);

}  // namespace vorn
