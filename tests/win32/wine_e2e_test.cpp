// Vorn.exe under Wine on an X display of its own, driven as a person would drive it.
// Usage: wine_e2e_test [GoogleTest options] VORN_EXE WINE_FOLDER
// WINE_FOLDER holds the prefixes 96dpi and 120dpi (LogPixels 120), made by make_wine_prefixes.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "child_process.h"
#include "ico_image.h"
#include "picture_check.h"
#include "program_on_display.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "test_files.h"
#include "tools/png/png_file.h"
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

// Vorn.exe started under Wine in one of the prefixes, on a display of its own. Wine's processes in the
// prefix end with the test, so that the next test's start meets no process of a display that is gone.
class VornUnderWine : public ProgramOnDisplay {
 protected:
  void startIn(const std::string& prefix) {
    environment_ = {display_.environment(), "WINEPREFIX=" + wineFolder + "/" + prefix, "WINEDEBUG=-all"};
    start({"wine", vornExe}, environment_, kStartTimeout);
  }

  void TearDown() override {
    program_.reset();
    if (!environment_.empty()) runToEnd({"wineserver", "-k"}, environment_, 30s);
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
      writePng(artifact("wine_start_shown.png"), shown);
      ADD_FAILURE() << "the client area is " << shown.width << " x " << shown.height << ", not " << width
                    << " x " << height << ", or its top-left is not the picture (see "
                    << artifact("wine_start_shown.png") << ")";
      return shown;
    }
    const Difference found = difference(topLeft(shown, expected.width, expected.height), expected);
    std::printf("the picture shown differs from libjpeg's in %ld of %zu pixels, by at most %d\n",
                found.pixels, expected.pixels.size(), found.largest);
    return shown;
  }

  std::vector<std::string> environment_;
};

// At 96 dots per inch, 15 twips to the pixel: 15240 x 10260 twips are 1016 x 684 pixels, all picture.
TEST_F(VornUnderWine, OpensVornAt1016By684ShowingThePictureAndItsIcon) {
  startIn("96dpi");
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
  startIn("96dpi");
  waitForThePicture(1016, 684);
  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

// During the run the window still repaints and closes, but can no longer be resized.
TEST_F(VornUnderWine, DuringTheRunItRepaintsWhatWasCoveredAndCloses) {
  startIn("96dpi");
  clickAndWaitForTheDrawing(waitForThePicture(1016, 684), kShowTimeout);
  EXPECT_TRUE(hasFixedSize(x(), window_));

  coverAndUncover(x(), window_, kCoverPixel);
  const Picture repainted =
      waitForClientArea([](const Picture& p) { return shareOf(p, kCoverPixel) < 0.01; }, 2s);
  writePng(artifact("wine_repainted_after_cover.png"), repainted);
  EXPECT_LT(shareOf(repainted, kCoverPixel), 0.01) << "the covered client area was not repainted";

  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

TEST_F(VornUnderWine, AClickDrawsAndTheRunEndsTheProgramWithStatusZero) {
  startIn("96dpi");
  const Picture before = waitForThePicture(1016, 684);
  const Pixmap kept = keepContents(x(), window_);
  const auto clicked = std::chrono::steady_clock::now();
  clickAndWaitForTheDrawing(before, kShowTimeout);
  ASSERT_NO_FATAL_FAILURE(expectTheRunToEndTheProgram(clicked, kRunTimeout));
  const Picture last = grab(x(), kept, before.width, before.height);
  writePng(artifact("wine_run_end.png"), last);
  EXPECT_NE(last.pixels, before.pixels);
}

// At 120 dots per inch, 12 twips to the pixel: the client area is 1270 x 855 pixels, and beyond the picture's
// 1024 x 768 it shows COLOR_WINDOW.
TEST_F(VornUnderWine, At120DotsPerInchTheClientAreaShowsTheWindowColourBeyondThePicture) {
  startIn("120dpi");
  const Picture shown = waitForThePicture(1270, 855);
  writePng(artifact("wine_120dpi.png"), shown);
  EXPECT_EQ(pixelsBeyondThePicture(shown, kWindowColour), pixelsBeyondThePicture(shown));
}

// Before the click the window follows a new size: the picture stays at the top-left, BackColor beyond.
TEST_F(VornUnderWine, ResizedBeforeTheClickItShowsTheWindowColourBeyondThePicture) {
  startIn("96dpi");
  waitForThePicture(1016, 684);
  XResizeWindow(x(), window_, 1100, 800);
  XFlush(x());
  const Picture shown = waitForThePicture(1100, 800);
  writePng(artifact("wine_resized.png"), shown);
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
  return RUN_ALL_TESTS();
}
