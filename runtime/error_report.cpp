/*
 * Builds the report of a fatal error, appending the status in hexadecimal when the exception is a
 * RuntimeError.
 */
#include "runtime/error_report.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "drawing_window/runtime_error.h"

namespace vorn {

std::string errorReport(std::string_view formName, const std::exception& error) {
  std::string report = "Run-time error in " + std::string(formName) + ": " + error.what();
  if (const auto* runtimeError = dynamic_cast<const RuntimeError*>(&error)) {
    char status[32];
    // Casting to uint32_t prints a negative status as its eight hex digits.
    std::snprintf(status, sizeof status, " (status 0x%08" PRIX32 ")",
                  static_cast<std::uint32_t>(runtimeError->status()));
    report += status;
  }
  return report;
}

}  // namespace vorn
