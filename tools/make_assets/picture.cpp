#include "tools/make_assets/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace vorn::assets {
namespace {

constexpr std::uint64_t kSeed = 0x5EED0F70121A2Bull;
// How strong the per-pixel grain is. Together with the quantisation tables it decides how large the coded
// picture is, and that has to leave the file room to reach its fixed size.
constexpr double kGrain = 0.04;

// splitmix64's finaliser: a well-mixed 64-bit hash of a 64-bit value.
std::uint64_t mix(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// A uniform value in [0, 1) for a lattice point of one noise layer.
double lattice(std::int64_t ix, std::int64_t iy, std::uint64_t layer) {
  const std::uint64_t key = mix(kSeed ^ mix(layer) ^ mix(static_cast<std::uint64_t>(ix) * 0x100000001B3ull) ^
                                static_cast<std::uint64_t>(iy));
  return static_cast<double>(key >> 11) * 0x1.0p-53;
}

double smootherStep(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double mixLinear(double a, double b, double t) { return a + (b - a) * t; }

// Value noise in [0, 1): lattice values blended with a C2-continuous weight, one unit between lattice points.
double valueNoise(double x, double y, std::uint64_t layer) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  const double tx = smootherStep(x - fx);
  const double ty = smootherStep(y - fy);
  const double top = mixLinear(lattice(ix, iy, layer), lattice(ix + 1, iy, layer), tx);
  const double bottom = mixLinear(lattice(ix, iy + 1, layer), lattice(ix + 1, iy + 1, layer), tx);
  return mixLinear(top, bottom, ty);
}

// Fractal noise in [0, 1): octaves of value noise, each twice as fine and half as strong as the one before.
double fractalNoise(double x, double y, std::uint64_t layer, int octaves) {
  double sum = 0.0;
  double weight = 0.5;
  double total = 0.0;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += weight * valueNoise(x, y, layer * 16 + static_cast<std::uint64_t>(octave));
    total += weight;
    weight *= 0.5;
    // The lattices of successive octaves are shifted against each other so that their seams do not line up.
    x = x * 2.0 + 17.3;
    y = y * 2.0 + 5.9;
  }
  return sum / total;
}

// A smooth periodic wave with period 1 and range [0, 1], shaped like a raised cosine.
double wave(double t) {
  const double f = t - std::floor(t);
  return smootherStep(1.0 - std::abs(2.0 * f - 1.0));
}

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

struct Rgb {
  double r, g, b;
};

Rgb blend(const Rgb& a, const Rgb& b, double t) {
  return {mixLinear(a.r, b.r, t), mixLinear(a.g, b.g, t), mixLinear(a.b, b.b, t)};
}

// A closed loop of saturated inks: indigo, violet, magenta, coral, amber, teal, and back to indigo.
constexpr std::array<Rgb, 6> kInks{{{0.12, 0.08, 0.40},
                                    {0.45, 0.14, 0.70},
                                    {0.86, 0.18, 0.55},
                                    {0.96, 0.42, 0.26},
                                    {0.98, 0.74, 0.16},
                                    {0.06, 0.58, 0.60}}};

// The ink at `position` along the loop, which has period 1; neighbouring inks blend smoothly.
Rgb ink(double position) {
  const double scaled = (position - std::floor(position)) * kInks.size();
  const auto index = static_cast<std::size_t>(scaled) % kInks.size();
  return blend(kInks[index], kInks[(index + 1) % kInks.size()], smootherStep(scaled - std::floor(scaled)));
}

std::uint8_t toByte(double value) { return static_cast<std::uint8_t>(std::lround(clamp01(value) * 255.0)); }

// The direction of (x, y) as a fraction of a full turn, 0 along +x and a quarter along +y. Not proportional
// to the angle, but continuous and increasing all the way round, which is all that a spiral needs.
double turnOf(double x, double y) {
  const double sum = std::abs(x) + std::abs(y);
  if (sum == 0.0) return 0.0;
  const double p = x / sum;
  return (y < 0.0 ? 3.0 + p : 1.0 - p) / 4.0;
}

// Marbled ink: fractal noise seen through two layers of itself (domain warping) picks the ink, concentric
// elliptic ripples give it structure, and a fibrous grain gives it texture.
Rgb shade(int column, int row) {
  const double x = column / 256.0;
  const double y = row / 256.0;
  const double qx = fractalNoise(x, y, 1, 5);
  const double qy = fractalNoise(x + 5.2, y + 1.3, 2, 5);
  const double rx = fractalNoise(x + 4.0 * qx + 1.7, y + 4.0 * qy + 9.2, 3, 5);
  const double ry = fractalNoise(x + 4.0 * qx + 8.3, y + 4.0 * qy + 2.8, 4, 5);
  const double f = fractalNoise(x + 4.0 * rx, y + 4.0 * ry, 5, 6);

  const double dx = column - 0.62 * kPictureWidth;
  const double dy = (row - 0.55 * kPictureHeight) * 1.35;
  const double ripple = wave(std::sqrt(dx * dx + dy * dy) / 23.0 + 4.0 * f);

  const double fibre = valueNoise(column / 1.7, row / 9.0 + 3.0 * f, 6) - 0.5;

  const Rgb marble = ink(0.1 + 1.4 * f + 0.5 * qx - 0.3 * ry + 0.15 * column / kPictureWidth);
  // A two-armed spiral of every ink, centred near the bottom-right corner, fades into the marble.
  const double sx = column - 955.0;
  const double sy = row - 655.0;
  const double distance = std::sqrt(sx * sx + sy * sy);
  const Rgb spiral = ink(2.0 * turnOf(sx, sy) + distance / 70.0 + 0.8 * f);
  const Rgb base = blend(marble, spiral, smootherStep(clamp01(1.15 - distance / 240.0)));
  const double light = 0.72 + 0.45 * smootherStep(clamp01(1.8 * f - 0.35)) + 0.22 * (ripple - 0.5);
  // Each channel has grain of its own, so the texture is coloured.
  const auto grain = [column, row, fibre](std::uint64_t layer) {
    return 0.05 * fibre + kGrain * (lattice(column, row, layer) - 0.5);
  };
  return {base.r * light + grain(7), base.g * light + grain(8), base.b * light + grain(9)};
}

}  // namespace

RgbImage makeBackgroundPicture() {
  RgbImage image{kPictureWidth, kPictureHeight, {}};
  image.rgb.reserve(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 3);
  for (int row = 0; row < kPictureHeight; ++row) {
    for (int column = 0; column < kPictureWidth; ++column) {
      const Rgb colour = shade(column, row);
      image.rgb.push_back(toByte(colour.r));
      image.rgb.push_back(toByte(colour.g));
      image.rgb.push_back(toByte(colour.b));
    }
  }
  return image;
}

RgbImage downscale(const RgbImage& image, int width, int height) {
  RgbImage out{width, height, {}};
  out.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int row = 0; row < height; ++row) {
    const int top = row * image.height / height;
    const int bottom = (row + 1) * image.height / height;
    for (int column = 0; column < width; ++column) {
      const int left = column * image.width / width;
      const int right = (column + 1) * image.width / width;
      const auto count = static_cast<unsigned>((bottom - top) * (right - left));
      for (std::size_t channel = 0; channel < 3; ++channel) {
        unsigned sum = 0;
        for (int y = top; y < bottom; ++y) {
          for (int x = left; x < right; ++x) {
            sum += image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                              static_cast<std::size_t>(x)) *
                                 3 +
                             channel];
          }
        }
        out.rgb.push_back(static_cast<std::uint8_t>((sum + count / 2) / count));
      }
    }
  }
  return out;
}

}  // namespace vorn::assets
