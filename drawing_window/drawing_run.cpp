#include "drawing_window/drawing_run.h"

#include <string>

#include "drawing_window/runtime_error.h"
#include "drawing_window/variant.h"

namespace vorn {
namespace {

// The run's counted reference to its window, given back on every way out.
class WindowReference {
 public:
  explicit WindowReference(FormWindow& window) : window_(window) { window_.AddRef(); }
  ~WindowReference() { window_.Release(); }
  WindowReference(const WindowReference&) = delete;
  WindowReference& operator=(const WindowReference&) = delete;

 private:
  FormWindow& window_;
};

// Every window operation is checked right after the call; a failure leaves the run at once.
void check(Status status, const char* operation) {
  if (status < 0) throw RuntimeError(status, std::string("Form1.") + operation + " failed");
}

Variant readScaleWidth(FormWindow& window) {
  float width = 0;
  check(window.get_ScaleWidth(&width), "ScaleWidth");
  return Variant::r4(width);
}

Variant readScaleHeight(FormWindow& window) {
  float height = 0;
  check(window.get_ScaleHeight(&height), "ScaleHeight");
  return Variant::r4(height);
}

Colour readPoint(FormWindow& window, float x, float y) {
  Colour colour = 0;
  check(window.Point(x, y, &colour), "Point");
  return colour;
}

constexpr std::uint16_t kFirstEllipseFlags = 0x102;  // aspect given
constexpr std::uint16_t kSecondEllipseFlags = 2;
constexpr float kFirstRadius = 25;
constexpr float kSecondRadius = 15;

}  // namespace

// Every value is a Variant and every operation is the Variant one, so that the kinds evolve exactly as they
// must: groupStep starts empty (the first group has 16 steps), stepCount widens to VT_I4 past 32767, and x
// and y follow the double arithmetic bit for bit. Each statement does one operation where the order of
// operations matters, so nothing depends on the order in which C++ evaluates operands.
void DrawingRun(FormWindow& window, Runtime& runtime) {
  const WindowReference reference(window);
  // Declared after the reference, so that they are released before it on the way out.
  Variant x, y, xPrev, yPrev, rate, stepCount, groupStep;

  const Variant zero = Variant::i2(0);
  const Variant one = Variant::i2(1);
  const Variant two = Variant::i2(2);
  const Variant four = Variant::i2(4);
  const Variant twenty = Variant::i2(20);
  const Variant forty = Variant::i2(40);
  const Variant sixty = Variant::i2(60);
  const Variant hundred = Variant::i2(100);
  const Variant thousand = Variant::i2(1000);
  const Variant rateFactor = Variant::r8(0.4);
  const Variant groupLength = Variant::i2(16).withReserved();
  const Variant lastStep = Variant::i4(400000).withReserved();

  check(window.put_ScaleMode(3), "ScaleMode");
  rate = Variant::r8(0.1);
  y = Variant::i2(-2);
  x = zero;
  stepCount = one;

  for (;;) {
    yPrev = y;
    xPrev = x;
    if (groupStep < groupLength) {
      groupStep = groupStep + one;

      Variant swing = Variant::r8(x.toDouble()) / four;
      swing = -swing;
      Variant lift = y * two;
      x = swing + lift;
      x = x - one;

      stepCount = stepCount + one;
      const Variant firstTangent = Variant::r8(runtime.Tan(xPrev.toDouble()));

      // First sample and the radius-25 ellipse, placed from the values at the head of the step.
      Variant width = readScaleWidth(window);
      Variant height = readScaleHeight(window);
      float sampleY = (height - intDiv(x, forty)).toSingle();
      float sampleX = (width - intDiv(x, twenty)).toSingle();
      const Colour firstColour = readPoint(window, sampleX, sampleY);

      const float aspect = groupStep.toSingle();
      const float firstY = yPrev.toSingle();
      Variant firstX = -xPrev;
      firstX = firstX / thousand;
      firstX = firstX * firstTangent;
      check(window.Circle(kFirstEllipseFlags, firstX.toSingle(), firstY, kFirstRadius, firstColour, 0, 0,
                          aspect),
            "Circle");

      // Second sample and the radius-15 circle, placed from the updated x.
      const Variant secondTangent = Variant::r8(runtime.Tan(y.toDouble()));
      width = readScaleWidth(window);
      height = readScaleHeight(window);
      sampleY = (height - intDiv(x, sixty)).toSingle();
      sampleX = (width - intDiv(x, twenty)).toSingle();
      const Colour secondColour = readPoint(window, sampleX, sampleY);

      Variant secondY = y * secondTangent;
      secondY = secondY / hundred;
      const float secondYSingle = secondY.toSingle();
      check(window.Circle(kSecondEllipseFlags, x.toSingle(), secondYSingle, kSecondRadius, secondColour, 0, 0,
                          0),
            "Circle");
    } else {
      x = zero;
      y = y + rateFactor * rate;
      groupStep = one;
      if (stepCount > lastStep) runtime.End();
    }
  }
}

}  // namespace vorn
