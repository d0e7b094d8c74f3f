/*
 * Tests DrawingRun with a window that records every call and a runtime whose End throws, so a run
 * can be examined after it stops. The WholeRun fixture plays the whole run once for the suite, and
 * its tests only read the shared record. They check call counts and order, the group structure
 * seen in ellipse aspects, chosen ellipse values, the exact double drift of y, the samples that
 * fall off the client area, and the extremes of the ellipse centres. Separate tests replay the run
 * with other client sizes. Others use a window that fails at its n-th call of one operation, and
 * check that a RuntimeError carries that status and the operation's name.
 */
#include "drawing_window/drawing_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing_window/runtime_error.h"

namespace vorn {
namespace {

// Point returns this colour outside the client area. The chosen-step cases expect ellipses of this
// colour where both samples fall one past the last column and row.
constexpr Colour kOffClient = 0xFFFFFFFFu;
// The status FailingWindow returns; the failure tests expect the RuntimeError to carry it
// unchanged.
constexpr Status kFailure = static_cast<Status>(0x80004005u);

// Ends the run by leaving it, so that a test can look at what it did.
struct RunEnded {};

class TestRuntime final : public Runtime {
 public:
  double Tan(double radians) override {
    // Keeps the argument so a test can compare the last tangent's argument exactly.
    lastTanArgument = radians;
    ++tangents;
    return std::tan(radians);
  }
  // Throwing unwinds DrawingRun back to playWholeRun, leaving everything recorded so far intact.
  [[noreturn]] void End() override { throw RunEnded{}; }

  long tangents = 0;
  double lastTanArgument = 0;
};

struct CircleCall {
  std::uint16_t flags;
  float x, y, radius;
  Colour colour;
  float start, end, aspect;
};

// A window of a fixed client size that records what the run asks of it. Point gives a colour made from the
// position inside the client area, kOffClient outside it.
class RecordingWindow final : public FormWindow {
 public:
  RecordingWindow(float width, float height) : width_(width), height_(height) {}

  // AddRef minus Release; the whole run is expected to leave this at 0.
  void AddRef() override { ++references; }
  void Release() override { --references; }
  Status put_ScaleMode(std::int32_t mode) override {
    log("ScaleMode");
    scaleMode = mode;
    return 0;
  }
  Status get_ScaleWidth(float* width) override {
    log("ScaleWidth");
    *width = width_;
    return 0;
  }
  Status get_ScaleHeight(float* height) override {
    log("ScaleHeight");
    *height = height_;
    return 0;
  }
  Status Point(float x, float y, Colour* colour) override {
    log("Point");
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    *colour = inside ? static_cast<Colour>(x) << 12 | static_cast<Colour>(y) : kOffClient;
    points.push_back({x, y});
    return 0;
  }
  Status Circle(std::uint16_t flags, float x, float y, float radius, Colour colour, float start, float end,
                float aspect) override {
    log("Circle");
    circles.push_back({flags, x, y, radius, colour, start, end, aspect});
    return 0;
  }

  struct Sample {
    float x, y;
  };
  int references = 0;
  std::int32_t scaleMode = 0;
  std::vector<std::string> calls;  // the first calls, in order
  std::vector<Sample> points;
  std::vector<CircleCall> circles;

 private:
  void log(const char* operation) {
    // Only the first 64 calls are kept. A whole run makes over three million window calls, and the
    // order test needs only the first 17.
    if (calls.size() < 64) calls.emplace_back(operation);
  }
  float width_;
  float height_;
};

struct RecordedRun {
  RecordingWindow window;
  TestRuntime runtime;
  bool ended = false;
};

// Only RunEnded is caught; any other exception, such as a RuntimeError, passes to the caller.
RecordedRun& playWholeRun(RecordedRun& run) {
  try {
    DrawingRun(run.window, run.runtime);
  } catch (const RunEnded&) {
    run.ended = true;
  }
  return run;
}

class WholeRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The run is played once for the whole suite because it is long. The tests share run_ and must
    // not change it.
    run_ = new RecordedRun{RecordingWindow(1016, 684), {}, false};
    playWholeRun(*run_);
  }
  static void TearDownTestSuite() { delete run_; }
  static RecordedRun* run_;
};
RecordedRun* WholeRun::run_ = nullptr;

// Each step takes two tangents, samples two points and draws two ellipses, so each of those counts
// is 2 * kSteps.
constexpr long kSteps = 400006;

TEST_F(WholeRun, EndsAtTheLastGroupEndWithEveryCallCounted) {
  const RecordedRun& run = *run_;
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.window.scaleMode, 3);
  EXPECT_EQ(run.window.references, 0);
  EXPECT_EQ(run.runtime.tangents, 2 * kSteps);
  ASSERT_EQ(run.window.points.size(), 2u * kSteps);
  ASSERT_EQ(run.window.circles.size(), 2u * kSteps);
  const auto firstShapes =
      std::count_if(run.window.circles.begin(), run.window.circles.end(),
                    [](const CircleCall& c) { return c.flags == 0x102 && c.radius == 25; });
  EXPECT_EQ(firstShapes, kSteps);
}

TEST_F(WholeRun, CallsTheWindowInTheOrderOfAStep) {
  const std::vector<std::string> step = {"ScaleWidth", "ScaleHeight", "Point", "Circle",
                                         "ScaleWidth", "ScaleHeight", "Point", "Circle"};
  const auto& calls = run_->window.calls;
  // Needs ScaleMode plus two whole steps of eight calls each.
  ASSERT_GE(calls.size(), 1 + 2 * step.size());
  EXPECT_EQ(calls[0], "ScaleMode");
  for (std::size_t i = 0; i < 2 * step.size(); ++i) {
    SCOPED_TRACE(i);
    // calls[1 + i] skips ScaleMode, and i % 8 repeats the step's pattern for the second step.
    EXPECT_EQ(calls[1 + i], step[i % step.size()]);
  }
}

// The aspect of the first ellipse of a step is its place in the group: 16 steps in the first group
// (an empty counter counts as 0), 15 in every later one.
TEST_F(WholeRun, GroupsHaveSixteenThenFifteenSteps) {
  const auto& circles = run_->window.circles;
  long groups = 0;
  // Within a group, the aspect rises by 1 from step to step. A drop shows a new group: the
  // previous aspect must have been 16, so expected is 17, and the new group starts at 2.
  float expected = 1;
  for (std::size_t i = 0; i < circles.size(); i += 2) {
    if (circles[i].aspect != expected) {
      ASSERT_EQ(expected, 17) << "step " << i / 2 + 1;
      ASSERT_EQ(circles[i].aspect, 2) << "step " << i / 2 + 1;
      ++groups;
    }
    expected = circles[i].aspect + 1;
  }
  EXPECT_EQ(expected, 17);
  // Groups counts transitions, so there is one more group than that: 16 + 15 * 26666 = 400006
  // steps.
  EXPECT_EQ(groups + 1, 26667);
}

struct StepCase {
  long step;
  CircleCall first, second;
};

TEST_F(WholeRun, PlacesTheEllipsesOfChosenSteps) {
  // Computed in double and then narrowed, because the window receives floats; this is step 2's
  // first x.
  const float tanTerm = static_cast<float>(5.0 / 1000 * std::tan(-5.0));
  const float secondY17 = static_cast<float>(-1.96 * std::tan(-1.96) / 100);
  const StepCase cases[] = {
      {1, {0x102, 0, -2, 25, kOffClient, 0, 0, 1}, {2, -5, -0.0437008f, 15, kOffClient, 0, 0, 0}},
      {2, {0x102, tanTerm, -2, 25, kOffClient, 0, 0, 2}, {2, -3.75f, -0.0437008f, 15, kOffClient, 0, 0, 0}},
      {17, {0x102, 0, -1.96f, 25, kOffClient, 0, 0, 2}, {2, -4.92f, secondY17, 15, kOffClient, 0, 0, 0}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.step);
    // Ellipses come two per step, so step s starts at index 2(s - 1); step 17 starts at index 32.
    const auto index = static_cast<std::size_t>(2 * (c.step - 1));
    const CircleCall& first = run_->window.circles[index];
    const CircleCall& second = run_->window.circles[index + 1];
    EXPECT_EQ(first.flags, c.first.flags);
    EXPECT_EQ(first.x, c.first.x);
    EXPECT_EQ(first.y, c.first.y);
    EXPECT_EQ(first.radius, c.first.radius);
    EXPECT_EQ(first.colour, c.first.colour);
    EXPECT_EQ(first.aspect, c.first.aspect);
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 0);
    EXPECT_EQ(second.flags, c.second.flags);
    EXPECT_EQ(second.x, c.second.x);
    // The expected second y of step 17 is a double expression narrowed to float, so it is compared
    // within 5e-7 rather than exactly.
    EXPECT_NEAR(second.y, c.second.y, 5e-7);
    EXPECT_EQ(second.radius, c.second.radius);
    EXPECT_EQ(second.colour, c.second.colour);
    EXPECT_EQ(second.aspect, 0);
  }
  // Both samples of step 1 lie one past the last column and row: -5 div 20, 40 and 60 are all 0.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_EQ(run_->window.points[i].x, 1016);
    EXPECT_EQ(run_->window.points[i].y, 684);
  }
}

// y moves by repeated addition of doubles: the course of its last bits is part of the behaviour.
TEST_F(WholeRun, SlowValueFollowsDoubleArithmetic) {
  const auto& circles = run_->window.circles;
  const auto firstYOfGroup = [&](std::size_t group) {
    // Group 1 starts at ellipse 0. Group g from 2 on starts after 16 + 15(g - 2) steps; group 5
    // starts at index 2 * 61 = 122.
    return circles[group == 1 ? 0 : 2 * (16 + 15 * (group - 2))].y;
  };
  EXPECT_EQ(firstYOfGroup(5), static_cast<float>(-1.8399999999999999));
  // The second tangent of the last step is taken of y itself.
  EXPECT_EQ(run_->runtime.lastTanArgument, 1064.6399999996117);
  EXPECT_EQ(circles[circles.size() - 2].y, static_cast<float>(1064.6399999996117));
}

struct OutsideCounts {
  long steps = 0;
  long last = 0;
  long firstInsideAfterRun = 0;  // the step after the last run of outside steps from step 1
};

TEST_F(WholeRun, SamplesOffTheClientAreaMatchTheirCounts) {
  const auto& points = run_->window.points;
  // A sample counts as outside when it is at or past the last column or row; other tests check
  // that samples never go below 0.
  const auto outside = [](const RecordingWindow::Sample& s) { return s.x >= 1016 || s.y >= 684; };
  OutsideCounts first, second;
  long both = 0, bothAtCorner = 0, lastBothAtCorner = 0;
  for (long step = 1; step <= kSteps; ++step) {
    const auto& a = points[static_cast<std::size_t>(2 * (step - 1))];
    const auto& b = points[static_cast<std::size_t>(2 * (step - 1) + 1)];
    if (outside(a)) {
      ++first.steps, first.last = step;
      EXPECT_EQ(a.y, 684) << step;
      // The first sample is never outside alone, so both ends up equal to first.steps.
      EXPECT_TRUE(outside(b)) << step;
    }
    if (outside(b)) {
      ++second.steps, second.last = step;
      EXPECT_EQ(b.y, 684) << step;
    }
    both += outside(a) && outside(b);
    // Steps where both samples sit exactly one past the last column and row.
    if (a.x == 1016 && a.y == 684 && b.x == 1016 && b.y == 684) ++bothAtCorner, lastBothAtCorner = step;
  }
  EXPECT_EQ(first.steps, 10113);
  EXPECT_EQ(first.last, 10803);
  EXPECT_EQ(second.steps, 14759);
  EXPECT_EQ(second.last, 15813);
  EXPECT_EQ(bothAtCorner, 5475);
  EXPECT_EQ(lastBothAtCorner, 5808);
  EXPECT_EQ(both, first.steps);
}

TEST_F(WholeRun, SamplesComeInsideWhereRoundingDecides) {
  const auto& points = run_->window.points;
  const auto sample = [&](long step, int which) {
    return points[static_cast<std::size_t>(2 * (step - 1) + which)];
  };
  // Step 4,607: x is 19.56, taken as 20, so x div 20 is 1.
  EXPECT_EQ(sample(4606, 0).x, 1016);
  // From step 4607 the first sample's x moves in by one column, and the second sample's x does the
  // same.
  EXPECT_EQ(sample(4607, 0).x, 1015);
  EXPECT_EQ(sample(4607, 1).x, 1015);
  // Steps 8,357 and 12,107: the first, then the second sample move up to the last row.
  EXPECT_EQ(sample(8356, 0).y, 684);
  EXPECT_EQ(sample(8357, 0).y, 683);
  EXPECT_EQ(sample(12106, 1).y, 684);
  EXPECT_EQ(sample(12107, 1).y, 683);
  float minX = 1016, minY = 684;
  for (const auto& p : points) minX = std::min(minX, p.x), minY = std::min(minY, p.y);
  // The samples reach at most 106 columns and 53 rows in from the corner.
  EXPECT_EQ(minX, 1016 - 106);
  EXPECT_EQ(minY, 684 - 53);
}

TEST_F(WholeRun, EllipseCentresReachTheirExtremes) {
  float firstXMin = 0, firstXMax = 0, secondYMin = 0, secondYMax = 0;
  // Both first-ellipse x and second-ellipse y have extremes on both sides of 0, so starting them
  // at 0 is enough. Second-ellipse x is bounded from the float limits instead.
  float secondXMin = std::numeric_limits<float>::max(), secondXMax = -secondXMin;
  const auto& circles = run_->window.circles;
  for (std::size_t i = 0; i < circles.size(); i += 2) {
    firstXMin = std::min(firstXMin, circles[i].x), firstXMax = std::max(firstXMax, circles[i].x);
    secondYMin = std::min(secondYMin, circles[i + 1].y), secondYMax = std::max(secondYMax, circles[i + 1].y);
    secondXMin = std::min(secondXMin, circles[i + 1].x), secondXMax = std::max(secondXMax, circles[i + 1].x);
  }
  EXPECT_EQ(firstXMin, -734168.75f);
  EXPECT_NEAR(firstXMax, 341280.2f, 0.05f);
  EXPECT_NEAR(secondYMin, -37295.8f, 0.05f);
  EXPECT_NEAR(secondYMax, 74696.5f, 0.05f);
  EXPECT_EQ(secondXMin, -5);
  EXPECT_NEAR(secondXMax, 2128.28f, 0.005f);
}

// Samples are placed from the client size read before each of them, so other sizes move them along.
TEST(DrawingRunClientSize, OffClientCountsHoldForAnySizeLargeEnough) {
  // One size is larger than the fixture's, and 106 x 53 matches the largest offsets in from the
  // corner found above. The off-client counts are expected to equal the 1016 x 684 run's for both.
  for (const auto& size : {std::pair{1270.0f, 855.0f}, std::pair{106.0f, 53.0f}}) {
    SCOPED_TRACE(size.first);
    RecordedRun run{RecordingWindow(size.first, size.second), {}, false};
    playWholeRun(run);
    long firstOutside = 0, secondOutside = 0;
    for (std::size_t i = 0; i < run.window.points.size(); i += 2) {
      const auto& a = run.window.points[i];
      const auto& b = run.window.points[i + 1];
      EXPECT_GE(a.x, 0);
      EXPECT_GE(a.y, 0);
      // Counts a sample as outside when it reaches the width or height given to this window.
      firstOutside += a.x >= size.first || a.y >= size.second;
      secondOutside += b.x >= size.first || b.y >= size.second;
    }
    EXPECT_EQ(firstOutside, 10113);
    EXPECT_EQ(secondOutside, 14759);
  }
}

// A window whose operation fails at its n-th call of one kind.
class FailingWindow final : public FormWindow {
 public:
  FailingWindow(std::string operation, int failAt) : operation_(std::move(operation)), failAt_(failAt) {}

  void AddRef() override { ++references, ++addRefs; }
  void Release() override { --references; }
  Status put_ScaleMode(std::int32_t) override { return call("ScaleMode"); }
  Status get_ScaleWidth(float* width) override { return call("ScaleWidth", width, 1016.0f); }
  Status get_ScaleHeight(float* height) override { return call("ScaleHeight", height, 684.0f); }
  Status Point(float, float, Colour* colour) override { return call("Point", colour, 0x123456u); }
  Status Circle(std::uint16_t, float, float, float, Colour, float, float, float) override {
    return call("Circle");
  }

  int references = 0;
  int addRefs = 0;
  long callsAfterFailure = 0;
  std::vector<std::string> log;

 private:
  template <typename T = int>
  Status call(const std::string& operation, T* out = nullptr, T value = {}) {
    if (failed_) ++callsAfterFailure;
    log.push_back(operation);
    // The && short-circuit keeps other operations from advancing seen_.
    if (operation == operation_ && ++seen_ == failAt_) {
      failed_ = true;
      return kFailure;
    }
    if (out) *out = value;
    return 0;
  }
  std::string operation_;
  int failAt_;
  int seen_ = 0;
  bool failed_ = false;
};

TEST(DrawingRunFailures, StopsAtTheFailingCallWithItsStatus) {
  const struct {
    const char* operation;
    int failAt;
    std::size_t callsBefore;  // window calls that run before the failing one
  } cases[] = {
      {"ScaleMode", 1, 0},   {"ScaleWidth", 1, 1},
      {"ScaleHeight", 1, 2}, {"Point", 1, 3},
      {"Circle", 1, 4},      {"ScaleWidth", 2, 5},
      {"Point", 2, 7},       {"Circle", 2, 8},
      {"Circle", 3, 12},     {"Point", 1000, 1 + 499 * 8 + 6},
  };
  // Point #1000 is the second Point of step 500. Before it come ScaleMode, 499 steps of 8 calls
  // each, and 6 calls of step 500. Circle #3 is step 2's first ellipse, after 1 + 8 + 3 calls.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " #" + std::to_string(c.failAt));
    FailingWindow window(c.operation, c.failAt);
    TestRuntime runtime;
    try {
      DrawingRun(window, runtime);
      ADD_FAILURE() << "the run returned";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.status(), kFailure);
      EXPECT_NE(std::string(error.what()).find(std::string("Form1.") + c.operation), std::string::npos)
          << error.what();
    } catch (const RunEnded&) {
      ADD_FAILURE() << "the run ended";
    }
    // The failing call is the last one logged, so the run stops at the first failure.
    EXPECT_EQ(window.log.size(), c.callsBefore + 1);
    EXPECT_EQ(window.callsAfterFailure, 0);
    // There is one AddRef and a matching Release even though the run leaves by an exception.
    EXPECT_EQ(window.addRefs, 1);
    EXPECT_EQ(window.references, 0);
    if (std::string(c.operation) == "ScaleMode") {
      // When ScaleMode fails, the run stops before any tangent is taken.
      EXPECT_EQ(runtime.tangents, 0);
    }
  }
}

}  // namespace
}  // namespace vorn
