#pragma once

#include <SDL.h>

#include <exception>
#include <string>
#include <string_view>

namespace vorn {

// The text that reports an error that ended the program in the window named formName. A RuntimeError
// gives its operation and status: "Run-time error in Form1: Form1.Point failed (status 0x80004005)".
std::string errorReport(std::string_view formName, const std::exception& error);

// Shows the report on standard error and in a message box titled "Vorn" over the parent window (which may
// be null). Where no message box can be shown, standard error alone carries it.
void showErrorReport(const std::string& report, SDL_Window* parent);

}  // namespace vorn
