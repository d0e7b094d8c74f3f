#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vorn {

// The text that reports an error that ended the program in the window named formName. A RuntimeError
// gives its operation and status: "Run-time error in Form1: Form1.Point failed (status 0x80004005)".
std::string errorReport(std::string_view formName, const std::exception& error);

}  // namespace vorn
