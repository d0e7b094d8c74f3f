#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace vorn {

// The kind word of a variant number. The codes are those of OLE Automation.
enum class VarType : std::uint16_t { VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5 };

// A flag that may stand on top of the kind. It never changes a value or the result of an operation.
inline constexpr std::uint16_t VT_RESERVED = 0x8000;

namespace variant_rules {
// Raise RuntimeError with DISP_E_OVERFLOW or DISP_E_DIVBYZERO, naming the operation.
[[noreturn]] void overflow(const char* operation);
[[noreturn]] void divisionByZero(const char* operation);

// The smallest magnitude that rounds to infinity as a single: halfway between the largest single,
// 2^128 - 2^104, and 2^128. The tie goes to 2^128 because the largest single's significand is odd.
inline constexpr double kSingleOverflow = 0x1.ffffffp127;
}  // namespace variant_rules

// A number that carries its own kind and follows the OLE Automation rules for the five kinds above.
// Default-constructed it is empty, and an empty value counts as 0 wherever it is read.
// Copying duplicates kind and value; moving hands them over and leaves the source empty.
// Operations that cannot form their result throw RuntimeError (division by zero, overflow).
// The whole arithmetic is inline, so that a run of variant statements compiles to plain arithmetic on the
// kinds that it meets; only the raising of errors is out of line.
class Variant {
 public:
  Variant() = default;
  Variant(const Variant&) = default;
  Variant& operator=(const Variant&) = default;
  Variant(Variant&& other) noexcept : kind_(other.kind_), bits_(other.bits_) { other.release(); }
  Variant& operator=(Variant&& other) noexcept {
    if (this != &other) {
      kind_ = other.kind_;
      bits_ = other.bits_;
      other.release();
    }
    return *this;
  }
  ~Variant() = default;

  static Variant i2(std::int16_t value) { return {VarType::VT_I2, static_cast<std::uint16_t>(value)}; }
  static Variant i4(std::int32_t value) { return {VarType::VT_I4, static_cast<std::uint32_t>(value)}; }
  static Variant r4(float value) { return {VarType::VT_R4, std::bit_cast<std::uint32_t>(value)}; }
  static Variant r8(double value) { return {VarType::VT_R8, std::bit_cast<std::uint64_t>(value)}; }

  Variant withReserved() const {  // same kind and value, VT_RESERVED set on the kind word
    Variant result = *this;
    result.kind_ |= VT_RESERVED;
    return result;
  }
  VarType type() const { return static_cast<VarType>(kind_ & ~VT_RESERVED); }  // the kind, without the flag
  bool isReserved() const { return (kind_ & VT_RESERVED) != 0; }
  void release() {  // leaves the value empty
    kind_ = static_cast<std::uint16_t>(VarType::VT_EMPTY);
    bits_ = 0;
  }

  double toDouble() const {  // exact for every kind
    switch (type()) {
      case VarType::VT_I2:
        return static_cast<std::int16_t>(bits_);
      case VarType::VT_I4:
        return static_cast<std::int32_t>(bits_);
      case VarType::VT_R4:
        return single();
      case VarType::VT_R8:
        return std::bit_cast<double>(bits_);
      case VarType::VT_EMPTY:
        break;
    }
    return 0.0;
  }

  float toSingle() const {  // nearest single, ties to even; throws on overflow
    switch (type()) {
      case VarType::VT_R4:
        return single();
      case VarType::VT_R8: {
        const double value = std::bit_cast<double>(bits_);
        if (std::fabs(value) >= variant_rules::kSingleOverflow)
          variant_rules::overflow("conversion to single");
        return static_cast<float>(value);
      }
      default:
        return static_cast<float>(toDouble());  // exact for VT_I2, nearest for VT_I4
    }
  }

 private:
  // The value's bits in one word (a VT_I2, VT_I4 or VT_R4 in the low bits), always written whole: narrower
  // writes followed by a whole-word copy would defeat the processor's forwarding of stores to loads.
  Variant(VarType kind, std::uint64_t bits) : kind_(static_cast<std::uint16_t>(kind)), bits_(bits) {}
  float single() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits_)); }

  std::uint16_t kind_ = 0;
  std::uint64_t bits_ = 0;
};

// Non-finite doubles and singles: the factories store whatever they are given, but no arithmetic result is
// ever non-finite. A sum, difference, product, quotient or negation that is not finite raises
// DISP_E_OVERFLOW, whether it came from finite operands (1e308 * 10) or from a stored infinity or NaN.
namespace variant_rules {

inline bool isInteger(VarType kind) { return kind <= VarType::VT_I4; }
inline bool isSmall(VarType kind) { return kind == VarType::VT_EMPTY || kind == VarType::VT_I2; }

template <typename Integer>
bool fits(std::int64_t value) {
  return value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max();
}

// The integer value of an empty, VT_I2 or VT_I4 operand; exact, since a double holds every 32-bit integer.
inline std::int64_t wholeValue(const Variant& operand) {
  return static_cast<std::int64_t>(operand.toDouble());
}

// The kind of a sum, difference or product: the wider of the two, where the codes run in width order.
inline VarType widerKind(VarType left, VarType right) {
  if ((left == VarType::VT_R4 && right == VarType::VT_I4) ||
      (left == VarType::VT_I4 && right == VarType::VT_R4)) {
    return VarType::VT_R8;  // a single cannot hold every 32-bit integer
  }
  const VarType wider = left < right ? right : left;
  return wider == VarType::VT_EMPTY ? VarType::VT_I2 : wider;
}

// An exact integer result of the given kind, widened as far as its value needs: VT_I2, VT_I4, VT_R8.
inline Variant integerResult(std::int64_t value, VarType kind) {
  if (kind == VarType::VT_I2 && fits<std::int16_t>(value))
    return Variant::i2(static_cast<std::int16_t>(value));
  if (fits<std::int32_t>(value)) return Variant::i4(static_cast<std::int32_t>(value));
  return Variant::r8(static_cast<double>(value));
}

// A floating result of kind VT_R4 or VT_R8, computed in double. A VT_R4 result is the double rounded to
// single, which equals the single-precision operation: a double carries more than twice a single's
// significand, so rounding twice never differs from rounding once. Where the single would be infinite, the
// result widens to VT_R8.
inline Variant realResult(double value, VarType kind, const char* operation) {
  if (!std::isfinite(value)) overflow(operation);
  if (kind == VarType::VT_R4 && std::fabs(value) < kSingleOverflow)
    return Variant::r4(static_cast<float>(value));
  return Variant::r8(value);
}

// Integer arithmetic runs on 64-bit integers, where no sum, difference or product of two 32-bit values can
// overflow; floating arithmetic is one IEEE double operation on the exact operands.
template <typename Operation>
[[gnu::always_inline]] inline Variant arithmetic(const Variant& left, const Variant& right,
                                                 Operation operation, const char* name) {
  const VarType kind = widerKind(left.type(), right.type());
  if (isInteger(kind)) return integerResult(operation(wholeValue(left), wholeValue(right)), kind);
  return realResult(operation(left.toDouble(), right.toDouble()), kind, name);
}

// An operand of an integer division: its value rounded to the nearest integer, halves to the even neighbour,
// which must then lie in the 32-bit range. Past 2^32 in magnitude, or NaN, it cannot. Below, the sum with
// 1.5 * 2^52 lies in [2^52, 2^53), where doubles are the whole numbers, so the addition itself rounds, as the
// processor rounds by default (to nearest, halves to even, like nearbyint); taking the constant away again
// is exact. The constant is even, so the parity of the sum is that of the rounded operand.
inline std::int64_t roundedWhole(const Variant& operand) {
  constexpr double kRounder = 0x1.8p52;
  const double value = operand.toDouble();
  if (!(std::fabs(value) < 0x1p32)) overflow("integer division");
  const double rounded = (value + kRounder) - kRounder;
  if (!(rounded >= -0x1p31 && rounded < 0x1p31)) overflow("integer division");
  return static_cast<std::int64_t>(rounded);
}

}  // namespace variant_rules

inline Variant operator+(const Variant& left, const Variant& right) {
  return variant_rules::arithmetic(left, right, std::plus<>(), "addition");
}

inline Variant operator-(const Variant& left, const Variant& right) {
  return variant_rules::arithmetic(left, right, std::minus<>(), "subtraction");
}

inline Variant operator*(const Variant& left, const Variant& right) {
  return variant_rules::arithmetic(left, right, std::multiplies<>(), "multiplication");
}

// A double quotient, except that a single with another single, a VT_I2 or an empty operand gives a single.
inline Variant operator/(const Variant& left, const Variant& right) {
  using variant_rules::isSmall;
  if (right.toDouble() == 0.0) variant_rules::divisionByZero("division");
  const VarType leftKind = left.type();
  const VarType rightKind = right.type();
  const bool single = (leftKind == VarType::VT_R4 || rightKind == VarType::VT_R4) &&
                      (isSmall(leftKind) || leftKind == VarType::VT_R4) &&
                      (isSmall(rightKind) || rightKind == VarType::VT_R4);
  return variant_rules::realResult(left.toDouble() / right.toDouble(),
                                   single ? VarType::VT_R4 : VarType::VT_R8, "division");
}

inline Variant operator-(const Variant& operand) {
  const VarType kind = operand.type();
  if (variant_rules::isInteger(kind)) {
    return variant_rules::integerResult(-variant_rules::wholeValue(operand),
                                        kind == VarType::VT_EMPTY ? VarType::VT_I2 : kind);
  }
  return variant_rules::realResult(-operand.toDouble(), kind, "negation");
}

// Integer division: each operand is first rounded to an integer (halves to even), then the quotient is
// truncated toward zero.
inline Variant intDiv(const Variant& left, const Variant& right) {
  using variant_rules::fits;
  const std::int64_t dividend = variant_rules::roundedWhole(left);
  const std::int64_t divisor = variant_rules::roundedWhole(right);
  if (divisor == 0) variant_rules::divisionByZero("integer division");
  const std::int64_t quotient = dividend / divisor;  // truncates toward zero
  if (variant_rules::isSmall(left.type()) && variant_rules::isSmall(right.type()) &&
      fits<std::int16_t>(quotient))
    return Variant::i2(static_cast<std::int16_t>(quotient));
  if (!fits<std::int32_t>(quotient)) variant_rules::overflow("integer division");
  return Variant::i4(static_cast<std::int32_t>(quotient));
}

// Strict comparisons of numeric values; empty counts as 0. Every kind converts exactly to double, so
// comparing doubles compares the exact values.
inline bool operator<(const Variant& left, const Variant& right) {
  return left.toDouble() < right.toDouble();
}
inline bool operator>(const Variant& left, const Variant& right) {
  return left.toDouble() > right.toDouble();
}

}  // namespace vorn
