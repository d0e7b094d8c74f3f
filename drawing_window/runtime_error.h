#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vorn {

// Statuses of the failures that the variant arithmetic raises.
inline constexpr std::int32_t DISP_E_TYPEMISMATCH = static_cast<std::int32_t>(0x80020005u);
inline constexpr std::int32_t DISP_E_OVERFLOW = static_cast<std::int32_t>(0x8002000Au);
inline constexpr std::int32_t DISP_E_DIVBYZERO = static_cast<std::int32_t>(0x80020012u);

// A run-time error: the failing status, and what() naming the operation that raised it.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(std::int32_t status, const std::string& what) : std::runtime_error(what), status_(status) {}
  std::int32_t status() const { return status_; }

 private:
  std::int32_t status_;
};

}  // namespace vorn
