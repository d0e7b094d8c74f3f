#include <benchmark/benchmark.h>

#include "drawing_window/form1.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "runtime/offscreen_run.h"

namespace vorn {
namespace {

// The whole drawing run at the program's client size, over its own background picture.
void BM_DrawingRun(benchmark::State& state) {
  const FormDescription& form = form1Description();
  const Picture picture = decodeJpeg(form.picture);
  for (auto _ : state) {
    state.PauseTiming();
    Surface surface(1016, 684, 0xFFFFFF);
    surface.paint(picture.pixels.data(), picture.width, picture.height);
    state.ResumeTiming();
    benchmark::DoNotOptimize(playDrawingRun(surface, {form.drawWidth, form.drawMode}));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawingRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace vorn
