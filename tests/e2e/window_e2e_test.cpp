// The program as a person meets it on an X display: its window, its picture, a click, the drawing, the end.
// Usage: window_e2e_test [GoogleTest options] program [arguments]
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "child_process.h"
#include "drawing_window/form1.h"
#include "ico_image.h"
#include "picture_check.h"
#include "program_on_display.h"
#include "runtime/jpeg/jpeg_picture.h"
#include "runtime/offscreen_run.h"
#include "test_files.h"
#include "tools/png/png_file.h"
#include "x_window.h"

namespace vorn::e2e {
namespace {

using namespace std::chrono_literals;

// Filled by main with whatever follows GoogleTest's own options; SetUp and the no-display test
// assert that it is not empty, since each test starts this command.
std::vector<std::string> programCommand;

constexpr int kClientWidth = 1016;  // 15240 x 10260 twips at 15 twips per pixel
constexpr int kClientHeight = 684;
constexpr int kIconSize = 32;
constexpr unsigned long kCoverPixel = 0xFF00FF;
constexpr auto kStartTimeout = 20s;
constexpr auto kShowTimeout = 10s;
constexpr auto kRunTimeout = 900s;  // the whole run takes well under a minute, far more under the sanitizers

// Decoded once, in a function-local static, and shared by every test; the asset passes through
// topLeft at the client size.
const Picture& pictureShownAtStart() {
  static const Picture picture =
      topLeft(decodeJpeg(readAsset("background.jpg")), kClientWidth, kClientHeight);
  return picture;
}

class ProgramWindow : public ProgramOnDisplay {
 protected:
  // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
  // without a program. The environment handed over is "DISPLAY=:N" for this test's own Xvfb.
  void SetUp() override {
    ASSERT_FALSE(programCommand.empty()) << "usage: window_e2e_test [GoogleTest options] program [arguments]";
    start(programCommand, {display_.environment()}, kStartTimeout);
  }

  void waitForThePicture() {
    // Polls until the pixels are exactly equal; on a timeout the last grab still reaches
    // samePicture, which gets the "start" artifact path.
    const Picture shown = waitForClientArea(
        [](const Picture& p) { return p.pixels == pictureShownAtStart().pixels; }, kShowTimeout);
    ASSERT_TRUE(samePicture(shown, pictureShownAtStart(), artifact("start")));
  }
};

TEST_F(ProgramWindow, HasItsClientSizeAndIcon) {
  const WindowSize size = windowSize(x(), window_);
  EXPECT_EQ(size.width, kClientWidth);
  EXPECT_EQ(size.height, kClientHeight);
  EXPECT_FALSE(hasFixedSize(x(), window_)) << "the window can be resized before the click";

  const IcoImage expected = decodeIcoImage(readAsset("vorn.ico"), kIconSize);
  const std::vector<unsigned long> icon = cardinalProperty(x(), window_, "_NET_WM_ICON");
  // _NET_WM_ICON holds width, height, then width x height ARGB values: 2 + 32 x 32 = 1026 items
  // for a single icon.
  ASSERT_EQ(icon.size(), 2u + kIconSize * kIconSize) << "one 32 x 32 image";
  ASSERT_EQ(icon[0], unsigned{kIconSize});
  ASSERT_EQ(icon[1], unsigned{kIconSize});
  int transparent = 0;
  for (std::size_t i = 0; i < expected.argb.size(); ++i) {
    SCOPED_TRACE("icon pixel (" + std::to_string(i % kIconSize) + ", " + std::to_string(i / kIconSize) + ")");
    const auto shown = static_cast<std::uint32_t>(icon[2 + i]);
    // Where the expected alpha is 0, only the shown alpha is checked, since the colour under a
    // fully transparent pixel is not compared.
    if (expected.argb[i] >> 24 == 0) {
      ++transparent;
      EXPECT_EQ(shown >> 24, 0u) << "transparent";
    } else {
      EXPECT_EQ(shown, expected.argb[i]);
    }
  }
  EXPECT_GT(transparent, 0) << "the icon's mask leaves some pixels transparent";
}

TEST_F(ProgramWindow, ShowsThePictureFromTheTopLeftCornerAndRepaintsIt) {
  waitForThePicture();
  writePng(artifact("picture_shown.png"), clientArea());

  // The cover makes the program repaint, so the second wait shows the picture comes back after an
  // expose.
  coverAndUncover(x(), window_, kCoverPixel);
  waitForThePicture();
}

TEST_F(ProgramWindow, ClosingBeforeAClickEndsWithStatusZero) {
  waitForThePicture();
  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

TEST_F(ProgramWindow, AClickStartsTheDrawingAndFixesTheSize) {
  waitForThePicture();
  clickAndWaitForTheDrawing(pictureShownAtStart(), kShowTimeout);
  // After three seconds the drawing must have changed the picture, the size hints must pin the
  // size, and the program must still be running.
  std::this_thread::sleep_for(3s);
  const Picture drawing = clientArea();
  writePng(artifact("drawing_after_3s.png"), drawing);
  EXPECT_NE(drawing.pixels, pictureShownAtStart().pixels);
  EXPECT_TRUE(hasFixedSize(x(), window_));
  EXPECT_TRUE(program_->running());
}

TEST_F(ProgramWindow, DuringTheRunItRepaintsWhatWasCoveredAndCloses) {
  waitForThePicture();
  clickAndWaitForTheDrawing(pictureShownAtStart(), kShowTimeout);
  // The drawing itself must show under 1% of the cover colour, or the check after uncovering could
  // not tell a repaint from no repaint.
  ASSERT_LT(shareOf(clientArea(), kCoverPixel), 0.01);

  coverAndUncover(x(), window_, kCoverPixel);
  const Picture repainted =
      waitForClientArea([](const Picture& p) { return shareOf(p, kCoverPixel) < 0.01; }, 2s);
  writePng(artifact("repainted_after_cover.png"), repainted);
  EXPECT_LT(shareOf(repainted, kCoverPixel), 0.01) << "the covered client area was not repainted";

  requestClose(x(), window_);
  EXPECT_EQ(program_->waitForExit(kShowTimeout), 0);
}

// A second click during the run is dropped: the run goes on to its own end, and the window's last picture is
// exactly that of the same run played off-screen.
TEST_F(ProgramWindow, TheRunEndsTheProgramWithTheOffscreenRunsPicture) {
  waitForThePicture();
  // Kept before the click, so that the pixmap still holds the window's last picture after the
  // program has ended and its window is gone.
  const Pixmap kept = keepContents(x(), window_);
  // Taken before the click, so the time reported includes the wait for the first drawing.
  const auto clicked = std::chrono::steady_clock::now();
  clickAndWaitForTheDrawing(pictureShownAtStart(), kShowTimeout);
  // The second click, at a quarter of the client size (254, 171), must not change the run's course
  // or its final picture.
  click(display_.environment(), window_, kClientWidth / 4, kClientHeight / 4);

  ASSERT_NO_FATAL_FAILURE(expectTheRunToEndTheProgram(clicked, kRunTimeout));

  // The expected picture: the same start picture on white, with the same run played by
  // playDrawingRun using Form1's draw width and mode, then copied as 1016 x 684 = 694944 pixels.
  Surface offscreen(kClientWidth, kClientHeight, 0xFFFFFF);
  offscreen.paint(pictureShownAtStart().pixels.data(), kClientWidth, kClientHeight);
  playDrawingRun(offscreen, {form1Description().drawWidth, form1Description().drawMode});
  const Picture expected{
      kClientWidth,
      kClientHeight,
      {offscreen.pixels(), offscreen.pixels() + std::size_t{kClientWidth} * kClientHeight}};
  EXPECT_TRUE(samePicture(grab(x(), kept, kClientWidth, kClientHeight), expected, artifact("run_end")));
}

TEST(ProgramWithoutDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
  ASSERT_FALSE(programCommand.empty());
  const std::string errors = artifact("no_display_stderr.txt");
  const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(errorFile, 0);
  // DISPLAY and WAYLAND_DISPLAY are given empty, and the child's standard error goes to the
  // artifact file; the parent's copy of that descriptor is closed right after.
  ChildProcess program(programCommand, {"DISPLAY=", "WAYLAND_DISPLAY="}, {{errorFile, 2}});
  close(errorFile);
  EXPECT_EQ(program.waitForExit(kShowTimeout), 1);

  std::ifstream file(errors);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Display libraries may add lines of their own; the program's report is one line.
  const std::size_t report = text.find("Vorn needs a display");
  ASSERT_NE(report, std::string::npos) << text;
  // A newline after the report shows the report ends its line.
  EXPECT_NE(text.find('\n', report), std::string::npos) << text;
}

}  // namespace
}  // namespace vorn::e2e

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest has already removed its own options from argv, so argv[1] onwards is the
  // program and its arguments.
  vorn::e2e::programCommand.assign(argv + 1, argv + argc);
  return RUN_ALL_TESTS();
}
