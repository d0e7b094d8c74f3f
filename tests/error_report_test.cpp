/*
 * Checks errorReport against a table of exceptions and the one-line reports expected for a window
 * named "Form1". A RuntimeError adds its status as "0x" and eight uppercase hex digits, zeros
 * kept, while any other exception gives only its message.
 */
#include "runtime/error_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "drawing_window/runtime_error.h"

namespace vorn {
namespace {

TEST(ErrorReport, NamesTheWindowTheOperationAndTheStatus) {
  struct Case {
    const char* name;
    // Held as std::exception, so errorReport has to tell the kinds apart through the dynamic type.
    std::shared_ptr<std::exception> error;
    const char* report;
  };
  const Case cases[] = {
      {"failed window operation",
       std::make_shared<RuntimeError>(static_cast<std::int32_t>(0x80004005u), "Form1.Point failed"),
       "Run-time error in Form1: Form1.Point failed (status 0x80004005)"},
      {"variant failure", std::make_shared<RuntimeError>(DISP_E_OVERFLOW, "Variant addition: overflow"),
       "Run-time error in Form1: Variant addition: overflow (status 0x8002000A)"},
      {"status with leading zero digits", std::make_shared<RuntimeError>(0x0000ABCD, "Form1.Circle failed"),
       "Run-time error in Form1: Form1.Circle failed (status 0x0000ABCD)"},
      {"any other exception", std::make_shared<std::runtime_error>("JPEG: Not a JPEG file"),
       "Run-time error in Form1: JPEG: Not a JPEG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(errorReport("Form1", *c.error), c.report);
  }
}

}  // namespace
}  // namespace vorn
