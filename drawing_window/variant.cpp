/*
 * Raises the variant arithmetic's two failures out of line, each as a RuntimeError with its status
 * and a message naming the operation.
 */
#include "drawing_window/variant.h"

#include <string>

#include "drawing_window/runtime_error.h"

namespace vorn::variant_rules {

void overflow(const char* operation) {
  throw RuntimeError(DISP_E_OVERFLOW, std::string("Variant ") + operation + ": overflow");
}

void divisionByZero(const char* operation) {
  throw RuntimeError(DISP_E_DIVBYZERO, std::string("Variant ") + operation + ": division by zero");
}

}  // namespace vorn::variant_rules
