/*
 * Checks Variant's arithmetic, comparison, conversion, failure and ownership rules through tables
 * of cases, each row named so SCOPED_TRACE can attach the name to any failed expectation.
 * expectVariant checks a result's kind, its exact double value and that its reserved flag is
 * clear, and checkBinary applies it to every row of a binary table. The kinds of results come as
 * tables indexed by operand kind in the order empty, VT_I2, VT_I4, VT_R4, VT_R8. Failures are
 * caught as RuntimeError and matched by status and by the operation named in what().
 */
#include "drawing_window/variant.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "drawing_window/runtime_error.h"

namespace vorn {

// gtest finds this overload by argument-dependent lookup in namespace vorn, so a failed comparison
// of kinds prints names instead of numbers.
void PrintTo(VarType kind, std::ostream* out) {
  // Indexed by the kind's integer value, so the order must follow the enum's numbering; slot 1
  // names no kind used here and only fills the gap before VT_I2.
  static const char* const kNames[] = {"VT_EMPTY", "?", "VT_I2", "VT_I4", "VT_R4", "VT_R8"};
  *out << kNames[static_cast<int>(kind)];
}

namespace {

using VarType::VT_EMPTY;
using VarType::VT_I2;
using VarType::VT_I4;
using VarType::VT_R4;
using VarType::VT_R8;

using Binary = std::function<Variant(const Variant&, const Variant&)>;
// The operators are wrapped as std::function values so each row of a table can carry its operation
// as data.
const Binary kAdd = [](const Variant& l, const Variant& r) { return l + r; };
const Binary kSubtract = [](const Variant& l, const Variant& r) { return l - r; };
const Binary kMultiply = [](const Variant& l, const Variant& r) { return l * r; };
const Binary kDivide = [](const Variant& l, const Variant& r) { return l / r; };
// intDiv is a free function rather than an operator, so it gets its own wrapper.
const Binary kIntDiv = [](const Variant& l, const Variant& r) { return intDiv(l, r); };

// A default Variant is empty, and the tables treat it as a VT_I2 zero: empty + 1 gives VT_I2 1,
// and negating empty gives VT_I2 0.
const Variant kEmpty;
// Takes int so literals such as -32768 need no cast at the call; the cast keeps only values in the
// 16-bit range intact.
Variant i2(int value) { return Variant::i2(static_cast<std::int16_t>(value)); }
Variant i4(std::int32_t value) { return Variant::i4(value); }
Variant r4(float value) { return Variant::r4(value); }
Variant r8(double value) { return Variant::r8(value); }

// Kind and exact value; no result of an operation carries the flag.
void expectVariant(const Variant& actual, VarType kind, double value) {
  // Exact equality on doubles: every expected value is chosen or computed so the result must match
  // to the last bit, though 0 and -0 compare equal.
  EXPECT_EQ(actual.type(), kind);
  EXPECT_EQ(actual.toDouble(), value);
  EXPECT_FALSE(actual.isReserved());
}

// One row of a binary table: the operation, its two operands, and the expected kind and value of
// the result.
struct BinaryCase {
  const char* name;
  Binary operation;
  Variant left;
  Variant right;
  VarType kind;
  double value;
};

void checkBinary(const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& row : cases) {
    // Without the trace a failure would point only at the shared call below, not at the row that
    // caused it.
    SCOPED_TRACE(row.name);
    expectVariant(row.operation(row.left, row.right), row.kind, row.value);
  }
}

// Integer sums move from VT_I2 to VT_I4 only when the result leaves the 16-bit range, and division
// gives VT_R8 even from VT_I2 operands. intDiv rounds each floating operand half to even, then
// truncates the quotient toward zero. So 38.5 becomes 38, and 38 div 40 is 0; 39.5 becomes 40 and
// gives 1. 2128.28 becomes 2128, and 2128 / 20 = 106.4 truncates to 106. -79.9 becomes -80, which
// divides by 40 to exactly -2.
TEST(VariantArithmetic, CombinationsOfTheDrawingRun) {
  checkBinary({
      {"empty + 1", kAdd, kEmpty, i2(1), VT_I2, 1},
      {"I2 15 + 1", kAdd, i2(15), i2(1), VT_I2, 16},
      {"I2 32767 + 1 widens", kAdd, i2(32767), i2(1), VT_I4, 32768},
      {"I4 32768 + 1", kAdd, i4(32768), i2(1), VT_I4, 32769},
      {"I2 -2 + 0.4 x 0.1", kAdd, i2(-2), r8(0.04000000000000001), VT_R8, -1.96},
      {"R8 0 + I2 -4", kAdd, r8(0), i2(-4), VT_R8, -4},
      {"R8 -1.88 + R8 0.04..01", kAdd, r8(-1.88), r8(0.04000000000000001), VT_R8, -1.8399999999999999},
      {"R8 -5 - 1", kSubtract, r8(-4), i2(1), VT_R8, -5},
      {"R4 684 - I4 0", kSubtract, r4(684), i4(0), VT_R8, 684},
      {"R4 1016 - I4 106", kSubtract, r4(1016), i4(106), VT_R8, 910},
      {"I2 -2 x 2", kMultiply, i2(-2), i2(2), VT_I2, -4},
      {"I2 -2 x R8 -0.5", kMultiply, i2(-2), r8(-0.5), VT_R8, 1},
      {"R8 -1.96 x 2", kMultiply, r8(-1.96), i2(2), VT_R8, -3.92},
      {"R8 0.4 x R8 0.1", kMultiply, r8(0.4), r8(0.1), VT_R8, 0.04000000000000001},
      {"R8 -5 / 4", kDivide, r8(-5), i2(4), VT_R8, -1.25},
      {"R8 5 / 1000", kDivide, r8(5), i2(1000), VT_R8, 0.005},
      {"I2 0 / I2 1000", kDivide, i2(0), i2(1000), VT_R8, 0},
      {"R8 -5 div 20", kIntDiv, r8(-5), i2(20), VT_I4, 0},
      {"R8 2.5 div 1", kIntDiv, r8(2.5), i2(1), VT_I4, 2},
      {"R8 3.5 div 1", kIntDiv, r8(3.5), i2(1), VT_I4, 4},
      {"R8 -2.5 div 1", kIntDiv, r8(-2.5), i2(1), VT_I4, -2},
      {"R8 38.5 div 40", kIntDiv, r8(38.5), i2(40), VT_I4, 0},
      {"R8 39.5 div 40", kIntDiv, r8(39.5), i2(40), VT_I4, 1},
      {"R8 19.56 div 20", kIntDiv, r8(19.56), i2(20), VT_I4, 1},
      {"R8 -79.9 div 40 truncates", kIntDiv, r8(-79.9), i2(40), VT_I4, -2},
      {"R8 2128.28 div 20", kIntDiv, r8(2128.28), i2(20), VT_I4, 106},
  });
}

// Negation keeps the kind unless the result leaves its range: -(-32768) needs VT_I4, and
// -(-2147483648) needs VT_R8.
TEST(VariantArithmetic, Negation) {
  struct Case {
    const char* name;
    Variant operand;
    VarType kind;
    double value;
  };
  const Case cases[] = {
      {"I2 0", i2(0), VT_I2, 0},
      {"R8 -5", r8(-5), VT_R8, 5},
      {"empty", kEmpty, VT_I2, 0},
      {"I4 7", i4(7), VT_I4, -7},
      {"R4 1.5", r4(1.5f), VT_R4, -1.5},
      {"I2 -32768 widens", i2(-32768), VT_I4, 32768},
      {"I4 -2147483648 widens", i4(std::numeric_limits<std::int32_t>::min()), VT_R8, 2147483648.0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    expectVariant(-row.operand, row.kind, row.value);
  }
}

// Repeated double additions drift from the decimal values; the group ends of a whole run end at this y.
TEST(VariantArithmetic, SlowValueCourseIsExact) {
  // Each step adds 0.4 x 0.1, which in double is 0.04000000000000001 rather than 0.04, so the
  // error grows with every step.
  const Variant rate = r8(0.1);
  // y starts as VT_I2 and becomes VT_R8 at the first addition, since VT_I2 plus VT_R8 gives VT_R8.
  Variant y = i2(-2);
  // previous is overwritten in the first pass, so its empty starting value is never checked.
  Variant previous;
  for (int groupEnd = 1; groupEnd <= 26667; ++groupEnd) {
    previous = y;
    y = y + r8(0.4) * rate;
    // After four steps, -2 has passed through -1.96, -1.92 and -1.88; this fourth sum is the -1.88
    // + 0.04..01 row of the first table.
    if (groupEnd == 4) expectVariant(y, VT_R8, -1.8399999999999999);
  }
  // These values pin the exact sequence of roundings: the ideal end value, -2 + 26667 x 0.04, is
  // 1064.68, and the drift shows in the digits after it.
  expectVariant(previous, VT_R8, 1064.6399999996117);
  expectVariant(y, VT_R8, 1064.6799999996117);
}

// The kind of a sum, difference or product for every pair of kinds, left kind by row.
TEST(VariantArithmetic, KindsOfSumsDifferencesAndProducts) {
  const Variant operands[] = {kEmpty, i2(3), i4(3), r4(3), r8(3)};
  // Empty behaves like VT_I2, and VT_R8 with anything gives VT_R8. VT_I4 with VT_R4 gives VT_R8 in
  // either order, while VT_R4 stays VT_R4 beside empty, VT_I2 or VT_R4.
  const VarType kinds[5][5] = {
      {VT_I2, VT_I2, VT_I4, VT_R4, VT_R8}, {VT_I2, VT_I2, VT_I4, VT_R4, VT_R8},
      {VT_I4, VT_I4, VT_I4, VT_R8, VT_R8}, {VT_R4, VT_R4, VT_R8, VT_R4, VT_R8},
      {VT_R8, VT_R8, VT_R8, VT_R8, VT_R8},
  };
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      const Variant& left = operands[row];
      const Variant& right = operands[column];
      SCOPED_TRACE(testing::Message() << "left " << row << ", right " << column);
      expectVariant(left + right, kinds[row][column], left.toDouble() + right.toDouble());
      expectVariant(left - right, kinds[row][column], left.toDouble() - right.toDouble());
      expectVariant(left * right, kinds[row][column], left.toDouble() * right.toDouble());
    }
  }
}

// Quotients by 2 (no empty divisor): a single stays single only beside an empty, VT_I2 or single operand;
// an integer division gives VT_I2 only from VT_I2 and empty operands.
TEST(VariantArithmetic, KindsOfQuotients) {
  // Operands are 2, and the divisor starts from index 1, skipping the empty operand, whose use as
  // a divisor raises division by zero.
  const Variant operands[] = {kEmpty, i2(2), i4(2), r4(2), r8(2)};
  // Columns are the right kinds VT_I2 to VT_R8. Two integer-like operands divide to VT_R8, and
  // VT_R4 from VT_I4 or VT_R8 gives VT_R8.
  const VarType quotientKinds[5][4] = {
      {VT_R8, VT_R8, VT_R4, VT_R8}, {VT_R8, VT_R8, VT_R4, VT_R8}, {VT_R8, VT_R8, VT_R8, VT_R8},
      {VT_R4, VT_R8, VT_R4, VT_R8}, {VT_R8, VT_R8, VT_R8, VT_R8},
  };
  const VarType intDivKinds[5][4] = {
      {VT_I2, VT_I4, VT_I4, VT_I4}, {VT_I2, VT_I4, VT_I4, VT_I4}, {VT_I4, VT_I4, VT_I4, VT_I4},
      {VT_I4, VT_I4, VT_I4, VT_I4}, {VT_I4, VT_I4, VT_I4, VT_I4},
  };
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 4; ++column) {
      const Variant& left = operands[row];
      const Variant& right = operands[column + 1];
      SCOPED_TRACE(testing::Message() << "left " << row << ", right " << column + 1);
      expectVariant(left / right, quotientKinds[row][column], left.toDouble() / 2);
      // 2 div 2 is 1 for every left kind except empty, which counts as 0 and gives 0.
      expectVariant(intDiv(left, right), intDivKinds[row][column], row == 0 ? 0 : 1);
    }
  }
}

// A result outside its kind's range moves up a kind instead of failing. 2147483647 x 2147483647 =
// 4611686014132420609, which double cannot hold exactly; the literal rounds to the nearest double,
// so the product must be rounded once from the exact value.
TEST(VariantArithmetic, ResultsWidenOutOfTheirRange) {
  // Kept as double so that 2 * floatMax is computed in double; in float it would overflow to
  // infinity.
  const double floatMax = FLT_MAX;
  checkBinary({
      {"I2 -32768 - 1", kSubtract, i2(-32768), i2(1), VT_I4, -32769},
      {"I2 200 x 200", kMultiply, i2(200), i2(200), VT_I4, 40000},
      {"I4 2147483647 + 1", kAdd, i4(2147483647), i2(1), VT_R8, 2147483648.0},
      {"I2 1 - I4 -2147483648", kSubtract, i2(1), i4(-2147483647 - 1), VT_R8, 2147483649.0},
      {"I4 x I4 rounds once", kMultiply, i4(2147483647), i4(2147483647), VT_R8, 4611686014132420609.0},
      {"R4 max + R4 max", kAdd, r4(FLT_MAX), r4(FLT_MAX), VT_R8, 2 * floatMax},
      {"R4 max x I2 2", kMultiply, r4(FLT_MAX), i2(2), VT_R8, 2 * floatMax},
      {"R4 max / R4 0.5", kDivide, r4(FLT_MAX), r4(0.5f), VT_R8, 2 * floatMax},
      {"I2 -32768 div -1", kIntDiv, i2(-32768), i2(-1), VT_I4, 32768},
  });
}

// A single result is rounded once to single, not kept in double; integer-division operands round halves to
// even in every floating kind, up to the edge of the 32-bit range.
TEST(VariantArithmetic, ValuesOfOtherCombinations) {
  // 0.1f + 0.2f gives the single nearest the exact sum, 0.30000001192092896. VT_R4 with VT_I4
  // gives VT_R8 from the single's own value, so 0.1f x 3 is 0.30000000447034836. intDiv rounds
  // -2147483648.5 to the even -2147483648, which still fits VT_I4, and rounds both 2.5f and 1.5f
  // to 2, for a quotient of 1.
  checkBinary({
      {"R4 0.1 + R4 0.2", kAdd, r4(0.1f), r4(0.2f), VT_R4, 0.30000001192092896},
      {"R4 1 / R4 3", kDivide, r4(1), r4(3), VT_R4, 0.3333333432674408},
      {"I2 1 / R4 3", kDivide, i2(1), r4(3), VT_R4, 0.3333333432674408},
      {"I2 1 / I2 3", kDivide, i2(1), i2(3), VT_R8, 1.0 / 3.0},
      {"R4 0.1 x I4 3", kMultiply, r4(0.1f), i4(3), VT_R8, 0.30000000447034836},
      {"R8 -2147483648.5 div 1", kIntDiv, r8(-2147483648.5), i2(1), VT_I4, -2147483648.0},
      {"R4 2.5 div R4 1.5", kIntDiv, r4(2.5f), r4(1.5f), VT_I4, 1},
  });
}

// Comparison uses the values alone: kinds and the reserved flag play no part, and empty counts as
// 0. Single 0.1 lies just above double 0.1, and 16777217 is greater than single 16777216, so the
// integer is not rounded to single before comparing.
TEST(VariantComparison, ComparesValuesWhateverTheKinds) {
  struct Case {
    const char* name;
    Variant left;
    Variant right;
    bool less;
    bool greater;
  };
  const Case cases[] = {
      {"empty vs I2 16 flagged", kEmpty, i2(16).withReserved(), true, false},
      {"I2 16 vs itself flagged", i2(16), i2(16).withReserved(), false, false},
      {"I2 15 vs I2 16 flagged", i2(15), i2(16).withReserved(), true, false},
      {"I4 400000 vs itself flagged", i4(400000), i4(400000).withReserved(), false, false},
      {"I4 400007 vs I4 400000 flagged", i4(400007), i4(400000).withReserved(), false, true},
      {"I2 17 vs I4 400000 flagged", i2(17), i4(400000).withReserved(), true, false},
      {"empty vs empty", kEmpty, kEmpty, false, false},
      {"I2 -1 vs empty", i2(-1), kEmpty, true, false},
      {"R4 0.1 vs R8 0.1", r4(0.1f), r8(0.1), false, true},
      {"I4 16777217 vs R4 16777216", i4(16777217), r4(16777216.0f), false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.left < row.right, row.less);
    EXPECT_EQ(row.left > row.right, row.greater);
  }
}

// toSingle rounds to nearest, ties to even: 16777217 lies halfway between 16777216 and 16777218
// and goes to 16777216. 0x1.fffffefffffffp127 lies just below halfway between FLT_MAX and 2^128,
// so it rounds to FLT_MAX; the halfway value itself overflows, as the failure table shows.
TEST(VariantConversion, ToSingleAndDouble) {
  struct Case {
    const char* name;
    Variant operand;
    float single;
    double value;
  };
  const Case cases[] = {
      {"R8 -1.96", r8(-1.96), -1.9600000381469727f, -1.96},
      {"R8 0.1", r8(0.1), 0.10000000149011612f, 0.1},
      {"I2 16", i2(16), 16.0f, 16},
      {"empty", kEmpty, 0.0f, 0},
      {"I4 16777217 to nearest even", i4(16777217), 16777216.0f, 16777217},
      {"R4 684", r4(684), 684.0f, 684},
      {"R8 just under overflow", r8(0x1.fffffefffffffp127), FLT_MAX, 0x1.fffffefffffffp127},
      {"R8 -734168.75", r8(-734168.75), -734168.75f, -734168.75},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.operand.toSingle(), row.single);
    EXPECT_EQ(row.operand.toDouble(), row.value);
  }
}

// Each failure beside the operation that raises it: status and the operation named in what().
TEST(VariantFailure, RaisesStatusNamingTheOperation) {
  // Divisors count as zero after intDiv's rounding too: 0.4 rounds to 0, and -0.5 rounds to the
  // even -0. An operand that rounds past the 32-bit range overflows even when the quotient would
  // be small, as the divisor 1e10 shows, and 2147483647.5 rounds to the even 2147483648. A stored
  // infinity raises overflow when used, even in 1 + infinity.
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<void()> action;
    std::int32_t status;
    const char* operation;
  };
  const Case cases[] = {
      {"/ I2 0", [] { (void)(i2(1) / i2(0)); }, DISP_E_DIVBYZERO, "division"},
      {"/ empty", [] { (void)(r8(1) / kEmpty); }, DISP_E_DIVBYZERO, "division"},
      {"/ R8 -0", [] { (void)(r8(1) / r8(-0.0)); }, DISP_E_DIVBYZERO, "division"},
      {"R8 1e300 / 1e-300", [] { (void)(r8(1e300) / r8(1e-300)); }, DISP_E_OVERFLOW, "division"},
      {"div I2 0", [] { (void)intDiv(i2(1), i2(0)); }, DISP_E_DIVBYZERO, "integer division"},
      {"div empty", [] { (void)intDiv(i4(1), kEmpty); }, DISP_E_DIVBYZERO, "integer division"},
      {"div R8 0.4", [] { (void)intDiv(r8(5), r8(0.4)); }, DISP_E_DIVBYZERO, "integer division"},
      {"div R8 -0.5", [] { (void)intDiv(r8(5), r8(-0.5)); }, DISP_E_DIVBYZERO, "integer division"},
      {"R8 2147483647.5 div 2", [] { (void)intDiv(r8(2147483647.5), i2(2)); }, DISP_E_OVERFLOW,
       "integer division"},
      {"div R8 1e10", [] { (void)intDiv(i2(1), r8(1e10)); }, DISP_E_OVERFLOW, "integer division"},
      {"I4 min div -1", [] { (void)intDiv(i4(-2147483647 - 1), i2(-1)); }, DISP_E_OVERFLOW,
       "integer division"},
      {"R8 1e308 x 10", [] { (void)(r8(1e308) * i2(10)); }, DISP_E_OVERFLOW, "multiplication"},
      {"R8 1e308 + 1e308", [] { (void)(r8(1e308) + r8(1e308)); }, DISP_E_OVERFLOW, "addition"},
      {"R8 -1e308 - 1e308", [] { (void)(r8(-1e308) - r8(1e308)); }, DISP_E_OVERFLOW, "subtraction"},
      {"stored infinity + 1", [=] { (void)(r8(infinity) + i2(1)); }, DISP_E_OVERFLOW, "addition"},
      {"- stored infinity", [=] { (void)(-r8(-infinity)); }, DISP_E_OVERFLOW, "negation"},
      {"R8 3.5e38 to single", [] { (void)r8(3.5e38).toSingle(); }, DISP_E_OVERFLOW, "conversion to single"},
      {"R8 halfway past max to single", [] { (void)r8(-0x1.ffffffp127).toSingle(); }, DISP_E_OVERFLOW,
       "conversion to single"},
  };
  // An action that returns normally is reported through ADD_FAILURE; an exception of any other
  // type escapes the loop and fails the test through gtest.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      row.action();
      ADD_FAILURE() << "no error raised";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.status(), row.status);
      // what() need only contain the operation's name somewhere in its text.
      EXPECT_NE(std::string(error.what()).find(row.operation), std::string::npos) << error.what();
    }
  }
}

// One sample of each kind; the VT_I4 sample carries the reserved flag, so copies and moves are
// checked to keep it.
const Variant kSamples[] = {kEmpty, i2(-2), i4(400000).withReserved(), r4(684), r8(0.1)};

TEST(VariantOwnership, CopyMoveAndRelease) {
  for (const Variant& sample : kSamples) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(sample.type()));
    Variant copy = sample;
    EXPECT_EQ(copy.type(), sample.type());
    EXPECT_EQ(copy.isReserved(), sample.isReserved());
    EXPECT_EQ(copy.toDouble(), sample.toDouble());

    // The moved-from variant must be left empty, unflagged and equal in value to kEmpty.
    Variant moved = std::move(copy);
    EXPECT_EQ(moved.type(), sample.type());
    EXPECT_EQ(moved.isReserved(), sample.isReserved());
    EXPECT_EQ(moved.toDouble(), sample.toDouble());
    EXPECT_EQ(copy.type(), VT_EMPTY);  // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_FALSE(copy.isReserved());
    EXPECT_FALSE(copy < kEmpty || copy > kEmpty);

    Variant assigned = i2(9);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.type(), sample.type());
    EXPECT_EQ(assigned.toDouble(), sample.toDouble());
    EXPECT_EQ(moved.type(), VT_EMPTY);  // NOLINT(bugprone-use-after-move)

    // Move-assignment to itself through a reference must leave the value unchanged.
    Variant& alias = assigned;
    assigned = std::move(alias);
    EXPECT_EQ(assigned.type(), sample.type());
    EXPECT_EQ(assigned.toDouble(), sample.toDouble());

    // release empties the variant and clears the flag, after which it reads as 0.
    assigned.release();
    EXPECT_EQ(assigned.type(), VT_EMPTY);
    EXPECT_FALSE(assigned.isReserved());
    EXPECT_EQ(assigned.toDouble(), 0);
  }
}

TEST(VariantReserved, FlagChangesNoValueAndNoResult) {
  // All operands are non-empty and non-zero, so no division in the grid fails; as a divisor for
  // intDiv, 2.5 rounds to 2.
  const Variant operands[] = {i2(-2), i4(400000), r4(684), r8(2.5)};
  const std::pair<const char*, Binary> operations[] = {
      {"+", kAdd}, {"-", kSubtract}, {"x", kMultiply}, {"/", kDivide}, {"div", kIntDiv}};
  for (const Variant& left : operands) {
    SCOPED_TRACE(testing::Message() << "left kind " << static_cast<int>(left.type()));
    const Variant flagged = left.withReserved();
    EXPECT_TRUE(flagged.isReserved());
    EXPECT_EQ(flagged.type(), left.type());
    EXPECT_EQ(flagged.toDouble(), left.toDouble());
    expectVariant(-flagged, (-left).type(), (-left).toDouble());
    for (const Variant& right : operands) {
      for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(testing::Message() << name << " right kind " << static_cast<int>(right.type()));
        const Variant expected = operation(left, right);
        // A flag on either operand must give the unflagged result, and expectVariant checks that
        // the result carries no flag.
        expectVariant(operation(flagged, right), expected.type(), expected.toDouble());
        expectVariant(operation(left, right.withReserved()), expected.type(), expected.toDouble());
      }
    }
  }
  // For a flagged empty only the kind is checked.
  EXPECT_EQ(kEmpty.withReserved().type(), VT_EMPTY);
}

}  // namespace
}  // namespace vorn
