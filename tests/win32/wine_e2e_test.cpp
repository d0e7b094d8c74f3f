// Vorn.exe under Wine on an X display of its own, driven as a person would drive it.
// Usage: wine_e2e_test [GoogleTest options] VORN_EXE WINE_FOLDER
// WINE_FOLDER holds the prefixes 96dpi and 120dpi (LogPixels 120), made by make_wine_prefixes.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "child_process.h"
#include "ico_image.h"
#include "picture_check.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "tools/png/png_file.h"
#include "virtual_display.h"
#include "x_window.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;

std::string vornExe;
std::string wineFolder;

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
constexpr int kIconSize = 32;
constexpr Colour kWindowColour = 0xFFFFFF;  // COLOR_WINDOW in a new Wine prefix
constexpr unsigned long kCoverPixel = 0xFF00FF;
constexpr auto kStartTimeout = 60s;  // Wine's first start in a prefix is slow
constexpr auto kShowTimeout = 10s;
constexpr auto kRunTimeout = 600s;

std::vector<std::uint8_t> readAsset(const std::string& name) {
  std::ifstream file(std::string(VORN_ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string artifact(const std::string& name) { return std::string(VORN_ARTIFACTS_DIR) + "/wine_" + name; }

const Picture& backgroundPicture() {
  static const Picture picture = decodeJpeg(readAsset("background.jpg"));
  return picture;
}

struct Difference {
  long pixels = 0;  // how many pixels differ
  int largest = 0;  // the largest difference of one channel
};

// Two pictures of the same size, pixel by pixel.
Difference difference(const Picture& shown, const Picture& expected) {
  Difference found;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    if (shown.pixels[i] == expected.pixels[i]) continue;
    ++found.pixels;
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((shown.pixels[i] >> shift) & 0xFF);
      const int b = static_cast<int>((expected.pixels[i] >> shift) & 0xFF);
      found.largest = std::max(found.largest, std::abs(a - b));
    }
  }
  return found;
}

// How many pixels right of or below the picture's 1024 x 768 have the colour (any colour when none is given).
long pixelsBeyondThePicture(const Picture& shown, std::optional<Colour> colour = std::nullopt) {
  long count = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const Colour pixel = shown.pixels[static_cast<std::size_t>(y * shown.width + x)];
      count += (x >= kPictureWidth || y >= kPictureHeight) && (!colour || pixel == *colour);
    }
  }
  return count;
}

double share(const Picture& picture, Colour colour) {
  return static_cast<double>(std::count(picture.pixels.begin(), picture.pixels.end(), colour)) /
         static_cast<double>(picture.pixels.size());
}

// Vorn.exe started under Wine in one of the prefixes, on a display of its own. Wine's processes in the
// prefix end with the test, so that the next test's start meets no process of a display that is gone.
class VornUnderWine : public ::testing::Test {
 protected:
  void start(const std::string& prefix) {
    environment_ = {display_.environment(), "WINEPREFIX=" + wineFolder + "/" + prefix, "WINEDEBUG=-all"};
    program_ = std::make_unique<ChildProcess>(std::vector<std::string>{"wine", vornExe}, environment_);
    window_ = waitForWindow(x(), "Vorn", kStartTimeout);
  }

  void TearDown() override {
    program_.reset();
    if (!environment_.empty()) runToEnd({"wineserver", "-k"}, environment_, 30s);
  }

  Display* x() const { return display_.connection(); }

  Picture clientArea() const {
    const WindowSize size = windowSize(x(), window_);
    return grab(x(), window_, size.width, size.height);
  }

  Picture waitForClientArea(const std::function<bool(const Picture&)>& check,
                            std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Picture shown = clientArea();
    while (!check(shown) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
      shown = clientArea();
    }
    return shown;
  }

  // The client area once it has the size and shows the picture's top-left; a failure when it never does.
  // OLE's JPEG decoder under Wine is another libjpeg build than ours, and its colour conversion rounds some
  // pixels the other way: a channel may differ by one step.
  Picture waitForThePicture(int width, int height) {
    const Picture expected =
        topLeft(backgroundPicture(), std::min(width, kPictureWidth), std::min(height, kPictureHeight));
    const auto showsIt = [&](const Picture& shown) {
      return shown.width == width && shown.height == height &&
             difference(topLeft(shown, expected.width, expected.height), expected).largest <= 1;
    };
    const Picture shown = waitForClientArea(showsIt, kShowTimeout);
    if (!showsIt(shown)) {
      writePng(artifact("start_shown.png"), shown);
      ADD_FAILURE() << "the client area is " << shown.width << " x " << shown.height << ", not " << width
                    << " x " << height << ", or its top-left is not the picture (see "
                    << artifact("start_shown.png") << ")";
      return shown;
    }
    const Difference found = difference(topLeft(shown, expected.width, expected.height), expected);
    std::printf("the picture shown differs from libjpeg's in %ld of %zu pixels, by at most %d\n",
                found.pixels, expected.pixels.size(), found.largest);
    return shown;
  }

  void clickAndWaitForTheDrawing(const Picture& before) {
    click(display_.environment(), window_, before.width / 2, before.height / 2);
    const Picture shown =
        waitForClientArea([&before](const Picture& p) { return p.pixels != before.pixels; }, kShowTimeout);
    ASSERT_NE(shown.pixels, before.pixels) << "nothing was drawn after the click";
  }

  VirtualDisplay display_;
  std::vector<std::string> environment_;
  std::unique_ptr<ChildProcess> program_;
  Window window_ = None;
};

// At 96 dots per inch, 15 twips to the pixel: 15240 x 10260 twips are 1016 x 684 pixels, all picture.
TEST_F(VornUnderWine, OpensVornAt1016By684ShowingThePictureAndItsIcon) {
  start("96dpi");
  waitForThePicture(1016, 684);

  const IcoImage expected = decodeIcoImage(readAsset("vorn.ico"), kIconSize);
  const std::vector<unsigned long> icon = cardinalProperty(x(), window_, "_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2u + kIconSize * kIconSize);
  // Wine lists the large icon first, then the small one.
  ASSERT_EQ(icon[0], unsigned{kIconSize});
  ASSERT_EQ(icon[1], unsigned{kIconSize});
  for (std::size_t i = 0; i < expected.argb.size(); ++i) {
    SCOPED_TRACE("icon pixel (" + std::to_string(i % kIconSize) + ", " + std::to_string(i / kIconSize) + ")");
    EXPECT_EQ(static_cast<std::uint32_t>(icon[2 + i]), expected.argb[i]);
  }
}

TEST_F(VornUnderWine, ClosingBeforeAClickEndsWithStatusZero) {
  start("96dpi");
  waitForThePicture(1016, 684);
  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

// During the run the window still repaints and closes, but can no longer be resized.
TEST_F(VornUnderWine, DuringTheRunItRepaintsWhatWasCoveredAndCloses) {
  start("96dpi");
  clickAndWaitForTheDrawing(waitForThePicture(1016, 684));
  EXPECT_TRUE(hasFixedSize(x(), window_));

  coverAndUncover(x(), window_, kCoverPixel);
  const Picture repainted =
      waitForClientArea([](const Picture& p) { return share(p, kCoverPixel) < 0.01; }, 2s);
  writePng(artifact("repainted_after_cover.png"), repainted);
  EXPECT_LT(share(repainted, kCoverPixel), 0.01) << "the covered client area was not repainted";

  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

TEST_F(VornUnderWine, AClickDrawsAndTheRunEndsTheProgramWithStatusZero) {
  start("96dpi");
  const Picture before = waitForThePicture(1016, 684);
  const Pixmap kept = keepContents(x(), window_);
  const auto clicked = std::chrono::steady_clock::now();
  clickAndWaitForTheDrawing(before);

  const std::optional<int> status = program_->waitForExit(kRunTimeout);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
  ASSERT_EQ(status, 0);
  RecordProperty("run_seconds", std::to_string(seconds));
  std::printf("the run took %.1f s from the click to the end of the process\n", seconds);
  const Picture last = grab(x(), kept, before.width, before.height);
  writePng(artifact("run_end.png"), last);
  EXPECT_NE(last.pixels, before.pixels);
}

// At 120 dots per inch, 12 twips to the pixel: the client area is 1270 x 855 pixels, and beyond the picture's
// 1024 x 768 it shows COLOR_WINDOW.
TEST_F(VornUnderWine, At120DotsPerInchTheClientAreaShowsTheWindowColourBeyondThePicture) {
  start("120dpi");
  const Picture shown = waitForThePicture(1270, 855);
  writePng(artifact("120dpi.png"), shown);
  EXPECT_EQ(pixelsBeyondThePicture(shown, kWindowColour), pixelsBeyondThePicture(shown));
}

// Before the click the window follows a new size: the picture stays at the top-left, BackColor beyond.
TEST_F(VornUnderWine, ResizedBeforeTheClickItShowsTheWindowColourBeyondThePicture) {
  start("96dpi");
  waitForThePicture(1016, 684);
  XResizeWindow(x(), window_, 1100, 800);
  XFlush(x());
  const Picture shown = waitForThePicture(1100, 800);
  writePng(artifact("resized.png"), shown);
  EXPECT_EQ(pixelsBeyondThePicture(shown, kWindowColour), pixelsBeyondThePicture(shown));
}

}  // namespace
}  // namespace vorn::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [GoogleTest options] VORN_EXE WINE_FOLDER\n", argv[0]);
    return 2;
  }
  vorn::e2e::vornExe = argv[1];
  vorn::e2e::wineFolder = argv[2];
  std::filesystem::create_directories(VORN_ARTIFACTS_DIR);
  return RUN_ALL_TESTS();
}
