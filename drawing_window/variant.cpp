#include "drawing_window/variant.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "drawing_window/runtime_error.h"

// Non-finite doubles and singles: the factories store whatever they are given, but no arithmetic result is
// ever non-finite. A sum, difference, product, quotient or negation that is not finite raises
// DISP_E_OVERFLOW, whether it came from finite operands (1e308 * 10) or from a stored infinity or NaN.

namespace vorn {
namespace {

// The smallest magnitude that rounds to infinity as a single: halfway between the largest single,
// 2^128 - 2^104, and 2^128. The tie goes to 2^128 because the largest single's significand is odd.
constexpr double kSingleOverflow = 0x1.ffffffp127;

[[noreturn]] void fail(std::int32_t status, const char* operation) {
  throw RuntimeError(status, std::string("Variant ") + operation +
                                 (status == DISP_E_DIVBYZERO ? ": division by zero" : ": overflow"));
}

template <typename Integer>
bool fits(std::int64_t value) {
  return value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max();
}

bool isInteger(VarType kind) { return kind <= VarType::VT_I4; }

// The integer value of an empty, VT_I2 or VT_I4 operand; exact, since a double holds every 32-bit integer.
std::int64_t wholeValue(const Variant& operand) { return static_cast<std::int64_t>(operand.toDouble()); }

// The kind of a sum, difference or product: the wider of the two, where the codes run in width order.
VarType widerKind(VarType left, VarType right) {
  if ((left == VarType::VT_R4 && right == VarType::VT_I4) ||
      (left == VarType::VT_I4 && right == VarType::VT_R4)) {
    return VarType::VT_R8;  // a single cannot hold every 32-bit integer
  }
  VarType wider = left < right ? right : left;
  return wider == VarType::VT_EMPTY ? VarType::VT_I2 : wider;
}

// An exact integer result of the given kind, widened as far as its value needs: VT_I2, VT_I4, VT_R8.
Variant integerResult(std::int64_t value, VarType kind) {
  if (kind == VarType::VT_I2 && fits<std::int16_t>(value)) {
    return Variant::i2(static_cast<std::int16_t>(value));
  }
  if (fits<std::int32_t>(value)) return Variant::i4(static_cast<std::int32_t>(value));
  return Variant::r8(static_cast<double>(value));
}

// A floating result of kind VT_R4 or VT_R8, computed in double. A VT_R4 result is the double rounded to
// single, which equals the single-precision operation: a double carries more than twice a single's
// significand, so rounding twice never differs from rounding once. Where the single would be infinite, the
// result widens to VT_R8.
Variant realResult(double value, VarType kind, const char* operation) {
  if (!std::isfinite(value)) fail(DISP_E_OVERFLOW, operation);
  if (kind == VarType::VT_R4 && std::fabs(value) < kSingleOverflow) {
    return Variant::r4(static_cast<float>(value));
  }
  return Variant::r8(value);
}

// Integer arithmetic runs on 64-bit integers, where no sum, difference or product of two 32-bit values can
// overflow; floating arithmetic is one IEEE double operation on the exact operands.
template <typename Operation>
Variant arithmetic(const Variant& left, const Variant& right, Operation operation, const char* name) {
  VarType kind = widerKind(left.type(), right.type());
  if (isInteger(kind)) return integerResult(operation(wholeValue(left), wholeValue(right)), kind);
  return realResult(operation(left.toDouble(), right.toDouble()), kind, name);
}

// An operand of an integer division: its value rounded to the nearest integer, halves to the even neighbour
// (nearbyint under the default rounding mode), which must then lie in the 32-bit range.
std::int64_t roundedWhole(const Variant& operand) {
  double rounded = std::nearbyint(operand.toDouble());
  if (!(rounded >= -0x1p31 && rounded < 0x1p31)) fail(DISP_E_OVERFLOW, "integer division");
  return static_cast<std::int64_t>(rounded);
}

bool isSmall(VarType kind) { return kind == VarType::VT_EMPTY || kind == VarType::VT_I2; }

}  // namespace

Variant::Variant(Variant&& other) noexcept : kind_(other.kind_), value_(other.value_) { other.release(); }

Variant& Variant::operator=(Variant&& other) noexcept {
  if (this != &other) {
    kind_ = other.kind_;
    value_ = other.value_;
    other.release();
  }
  return *this;
}

Variant Variant::i2(std::int16_t value) {
  Variant result;
  result.kind_ = static_cast<std::uint16_t>(VarType::VT_I2);
  result.value_.i2 = value;
  return result;
}

Variant Variant::i4(std::int32_t value) {
  Variant result;
  result.kind_ = static_cast<std::uint16_t>(VarType::VT_I4);
  result.value_.i4 = value;
  return result;
}

Variant Variant::r4(float value) {
  Variant result;
  result.kind_ = static_cast<std::uint16_t>(VarType::VT_R4);
  result.value_.r4 = value;
  return result;
}

Variant Variant::r8(double value) {
  Variant result;
  result.kind_ = static_cast<std::uint16_t>(VarType::VT_R8);
  result.value_.r8 = value;
  return result;
}

Variant Variant::withReserved() const {
  Variant result = *this;
  result.kind_ |= VT_RESERVED;
  return result;
}

VarType Variant::type() const { return static_cast<VarType>(kind_ & ~VT_RESERVED); }

bool Variant::isReserved() const { return (kind_ & VT_RESERVED) != 0; }

void Variant::release() {
  kind_ = static_cast<std::uint16_t>(VarType::VT_EMPTY);
  value_ = {};
}

double Variant::toDouble() const {
  switch (type()) {
    case VarType::VT_I2:
      return value_.i2;
    case VarType::VT_I4:
      return value_.i4;
    case VarType::VT_R4:
      return value_.r4;
    case VarType::VT_R8:
      return value_.r8;
    case VarType::VT_EMPTY:
      break;
  }
  return 0.0;
}

float Variant::toSingle() const {
  switch (type()) {
    case VarType::VT_R4:
      return value_.r4;
    case VarType::VT_R8:
      if (std::fabs(value_.r8) >= kSingleOverflow) fail(DISP_E_OVERFLOW, "conversion to single");
      return static_cast<float>(value_.r8);
    default:
      return static_cast<float>(toDouble());  // exact for VT_I2, nearest for VT_I4
  }
}

Variant operator+(const Variant& left, const Variant& right) {
  return arithmetic(left, right, std::plus<>(), "addition");
}

Variant operator-(const Variant& left, const Variant& right) {
  return arithmetic(left, right, std::minus<>(), "subtraction");
}

Variant operator*(const Variant& left, const Variant& right) {
  return arithmetic(left, right, std::multiplies<>(), "multiplication");
}

// A double quotient, except that a single with another single, a VT_I2 or an empty operand gives a single.
Variant operator/(const Variant& left, const Variant& right) {
  if (right.toDouble() == 0.0) fail(DISP_E_DIVBYZERO, "division");
  VarType leftKind = left.type();
  VarType rightKind = right.type();
  bool single = (leftKind == VarType::VT_R4 || rightKind == VarType::VT_R4) &&
                (isSmall(leftKind) || leftKind == VarType::VT_R4) &&
                (isSmall(rightKind) || rightKind == VarType::VT_R4);
  return realResult(left.toDouble() / right.toDouble(), single ? VarType::VT_R4 : VarType::VT_R8, "division");
}

Variant operator-(const Variant& operand) {
  VarType kind = operand.type();
  if (isInteger(kind)) {
    return integerResult(-wholeValue(operand), kind == VarType::VT_EMPTY ? VarType::VT_I2 : kind);
  }
  return realResult(-operand.toDouble(), kind, "negation");
}

Variant intDiv(const Variant& left, const Variant& right) {
  std::int64_t dividend = roundedWhole(left);
  std::int64_t divisor = roundedWhole(right);
  if (divisor == 0) fail(DISP_E_DIVBYZERO, "integer division");
  std::int64_t quotient = dividend / divisor;  // truncates toward zero
  if (isSmall(left.type()) && isSmall(right.type()) && fits<std::int16_t>(quotient)) {
    return Variant::i2(static_cast<std::int16_t>(quotient));
  }
  if (!fits<std::int32_t>(quotient)) fail(DISP_E_OVERFLOW, "integer division");
  return Variant::i4(static_cast<std::int32_t>(quotient));
}

// Every kind converts exactly to double, so comparing doubles compares the exact values.
bool operator<(const Variant& left, const Variant& right) { return left.toDouble() < right.toDouble(); }

bool operator>(const Variant& left, const Variant& right) { return left.toDouble() > right.toDouble(); }

}  // namespace vorn
