#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/surface_window.h"

namespace vorn {
namespace {

constexpr int kWidth = 1016;
constexpr int kHeight = 684;
constexpr PenStyle kPen{8, 10};

struct Position {
  float x;
  float y;
};

// Positions like the run's, cycled through: a pseudo-random walk over a band of the client area.
std::vector<Position> positions(float left, float right, float top, float bottom) {
  std::vector<Position> result;
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 4096; ++i)
    result.push_back({left + (right - left) * next(), top + (bottom - top) * next()});
  return result;
}

// A picture-like surface in pixel units, with the run's pen.
struct Scene {
  Surface surface{kWidth, kHeight, 0xFFFFFF};
  SurfaceWindow window{surface, kPen};
  Scene() {
    std::vector<Colour> picture;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) picture.push_back(static_cast<Colour>(x * 0x010203 + y * 0x030201));
    }
    surface.paint(picture.data(), kWidth, kHeight);
    window.put_ScaleMode(3);
  }
};

void drawCircles(benchmark::State& state, std::uint16_t flags, float radius, float aspect,
                 const std::vector<Position>& where) {
  Scene scene;
  std::size_t i = 0;
  Colour colour = 0x123456;
  for (auto _ : state) {
    const Position& p = where[i++ & (where.size() - 1)];
    colour += 0x010101;
    benchmark::DoNotOptimize(scene.window.Circle(flags, p.x, p.y, radius, colour, 0, 0, aspect));
  }
}

// The first outline of a step: radius 25, the aspect as the argument, within about 26 pixels of the left
// edge, anywhere down the client area.
void BM_Circle(benchmark::State& state) {
  drawCircles(state, 0x102, 25, static_cast<float>(state.range(0)), positions(-26, 26, -2, kHeight));
}
BENCHMARK(BM_Circle)->DenseRange(1, 16);

// The second outline of a step: the radius-15 circle, across the client area's width, in a band about its
// top edge.
void BM_CircleRadius15(benchmark::State& state) {
  drawCircles(state, 2, 15, 0, positions(-5, kWidth, -170, 170));
}
BENCHMARK(BM_CircleRadius15);

// Both shapes far off the client area, as where the run's tangents near their poles.
void BM_CircleFarOff(benchmark::State& state) {
  drawCircles(state, 0x102, 25, 7, positions(-734168.75f, -100000, 0, kHeight));
}
BENCHMARK(BM_CircleFarOff);

// Samples near the bottom-right corner, a few of them just outside the client area.
void BM_Point(benchmark::State& state) {
  Scene scene;
  const std::vector<Position> where = positions(kWidth - 106, kWidth + 0.5f, kHeight - 53, kHeight + 0.5f);
  std::size_t i = 0;
  for (auto _ : state) {
    const Position& p = where[i++ & (where.size() - 1)];
    Colour colour = 0;
    benchmark::DoNotOptimize(scene.window.Point(p.x, p.y, &colour));
    benchmark::DoNotOptimize(colour);
  }
}
BENCHMARK(BM_Point);

}  // namespace
}  // namespace vorn
