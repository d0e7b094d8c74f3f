// render_run WIDTH HEIGHT PICTURE OUTPUT.png
// Plays the whole drawing run off-screen on a client area of WIDTH x HEIGHT pixels, over PICTURE (a JPEG
// painted at the top-left over white, or - for white alone), and writes the final client area as a PNG.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing_window/form1.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "runtime/offscreen_run.h"
#include "tools/png/png_file.h"

namespace {

// White in Colour's packing, with every channel at 255.
constexpr vorn::Colour kWindowBackground = 0xFFFFFF;

int parseSize(const char* text, const char* what) {
  const std::string_view view(text);
  int value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // The whole argument must be digits in range: "12px" fails because end stops short, and "+12" or
  // " 12" fail inside from_chars.
  if (error != std::errc() || end != view.data() + view.size() || value < 1 || value > 16384) {
    throw std::invalid_argument(std::string(what) + " must be a whole number from 1 to 16384, not '" + text +
                                "'");
  }
  return value;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  // The file is read whole into memory, byte by byte.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT PICTURE|- OUTPUT.png\n", argv[0]);
    return 2;
  }
  try {
    const int width = parseSize(argv[1], "WIDTH");
    const int height = parseSize(argv[2], "HEIGHT");
    // Filling with white first leaves white around a picture smaller than the client area.
    vorn::Surface surface(width, height, kWindowBackground);
    if (std::string(argv[3]) != "-") {
      const vorn::Picture picture = vorn::decodeJpeg(readFile(argv[3]));
      surface.paint(picture.pixels.data(), picture.width, picture.height);
    }
    const vorn::FormDescription& form = vorn::form1Description();
    // The timing covers only the drawing run, not decoding the picture or writing the PNG.
    const auto start = std::chrono::steady_clock::now();
    const vorn::RunCounts counts = vorn::playDrawingRun(surface, {form.drawWidth, form.drawMode});
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    vorn::Picture result{
        width, height, {surface.pixels(), surface.pixels() + surface.width() * surface.height()}};
    vorn::writePng(argv[4], result);
    std::printf("steps %ld\nPoint calls %ld\nCircle calls %ld\nrun seconds %.3f\n", counts.steps,
                counts.points, counts.circles, seconds.count());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_run: %s\n", error.what());
    return 1;
  }
  return 0;
}
