#pragma once

#include <cstdint>

namespace vorn {

// The kind word of a variant number. The codes are those of OLE Automation.
enum class VarType : std::uint16_t { VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5 };

// A flag that may stand on top of the kind. It never changes a value or the result of an operation.
inline constexpr std::uint16_t VT_RESERVED = 0x8000;

// A number that carries its own kind and follows the OLE Automation rules for the five kinds above.
// Default-constructed it is empty, and an empty value counts as 0 wherever it is read.
// Copying duplicates kind and value; moving hands them over and leaves the source empty.
// Operations that cannot form their result throw RuntimeError (division by zero, overflow).
class Variant {
 public:
  Variant() = default;
  Variant(const Variant&) = default;
  Variant& operator=(const Variant&) = default;
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant&& other) noexcept;
  ~Variant() = default;

  static Variant i2(std::int16_t value);
  static Variant i4(std::int32_t value);
  static Variant r4(float value);
  static Variant r8(double value);

  Variant withReserved() const;  // same kind and value, VT_RESERVED set on the kind word
  VarType type() const;          // the kind, without the flag
  bool isReserved() const;
  void release();                // leaves the value empty

  double toDouble() const;  // exact for every kind
  float toSingle() const;   // nearest single, ties to even; throws on overflow

 private:
  std::uint16_t kind_ = 0;
  union {
    std::int16_t i2;
    std::int32_t i4;
    float r4;
    double r8;
  } value_{};
};

Variant operator+(const Variant& left, const Variant& right);
Variant operator-(const Variant& left, const Variant& right);
Variant operator*(const Variant& left, const Variant& right);
Variant operator/(const Variant& left, const Variant& right);
Variant operator-(const Variant& operand);

// Integer division: each operand is first rounded to an integer (halves to even), then the quotient is
// truncated toward zero.
Variant intDiv(const Variant& left, const Variant& right);

// Strict comparisons of numeric values; empty counts as 0.
bool operator<(const Variant& left, const Variant& right);
bool operator>(const Variant& left, const Variant& right);

}  // namespace vorn
