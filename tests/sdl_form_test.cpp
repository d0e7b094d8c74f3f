/*
 * Tests SdlForm under SDL's dummy video driver, whose windows have an in-memory framebuffer and no
 * display. SDL is started once for the suite; each case builds a form from Form1's description,
 * feeds it real or synthetic SDL events through handle, and reads the framebuffer back into a
 * Surface. The results are compared pixel by pixel with BackColor and Form1's picture from the
 * top-left, or with the same drawing run played off-screen. StoppingRuntime turns End into a
 * thrown RunEnded, so a test can catch the end of the run instead of the process stopping.
 */
#include "runtime/sdl/sdl_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/offscreen_run.h"

namespace vorn {
namespace {

constexpr Colour kWhite = 0xFFFFFF;  // BackColor 0x80000005 on this desktop

// SDL's dummy video driver: windows with a software framebuffer in memory and no display behind them.
class SdlFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The hint must be set before SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

struct RunEnded {};

// Supplies only what the run calls in these tests: Tan through std::tan, and End as an exception
// the test catches.
class StoppingRuntime final : public Runtime {
 public:
  double Tan(double radians) override { return std::tan(radians); }
  [[noreturn]] void End() override { throw RunEnded{}; }
};

// What the window shows, read back from its framebuffer through SDL's own idea of the pixel format.
Surface shownOn(SDL_Window* window) {
  // Each framebuffer pixel is read as a Uint32, and each row starts pitch bytes after the last,
  // since rows can be padded.
  SDL_Surface* framebuffer = SDL_GetWindowSurface(window);
  Surface shown(framebuffer->w, framebuffer->h, 0);
  std::vector<Colour> pixels;
  for (int y = 0; y < framebuffer->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(framebuffer->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * framebuffer->pitch);
    for (int x = 0; x < framebuffer->w; ++x) {
      Uint8 red = 0, green = 0, blue = 0;
      SDL_GetRGB(row[x], framebuffer->format, &red, &green, &blue);
      // Packed as 0x00BBGGRR, the layout of Colour and of decoded pictures, so the comparison
      // doesn't depend on the framebuffer's format.
      pixels.push_back(Colour{red} | Colour{green} << 8 | Colour{blue} << 16);
    }
  }
  shown.paint(pixels.data(), framebuffer->w, framebuffer->h);
  return shown;
}

// The client area as it must look before the click: BackColor, and Form1's picture from the top-left.
Surface clientAreaAtStart(int width, int height) {
  // Decoded once and reused for every size; where the client area is larger than the picture, the
  // rest stays kWhite.
  static const Picture picture = decodeJpeg(form1Description().picture);
  Surface expected(width, height, kWhite);
  expected.paint(picture.pixels.data(), picture.width, picture.height);
  return expected;
}

// Compares two surfaces, saying how many pixels differ and where the first one is.
::testing::AssertionResult sameSurface(const Surface& actual, const Surface& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return ::testing::AssertionFailure() << actual.width() << " x " << actual.height() << " shown, "
                                         << expected.width() << " x " << expected.height() << " expected";
  }
  int differing = 0;
  int first = -1;
  for (int i = 0; i < actual.width() * actual.height(); ++i) {
    if (actual.pixels()[i] == expected.pixels()[i]) continue;
    // The first difference is kept as a flat index; with width 1016, index 1017 is reported as (1,
    // 1).
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at ("
                                       << first % actual.width() << ", " << first / actual.width() << ")";
}

// Drains every queued event, such as those produced by SDL_SetWindowSize, so the form repaints
// before the framebuffer is read.
void handlePendingEvents(SdlForm& form, Runtime& runtime) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) form.handle(event, runtime);
}

TEST_F(SdlFormTest, CreatesTheWindowFromTheDescription) {
  struct Case {
    const char* name;
    std::int32_t clientWidth;  // twips
    std::int32_t clientHeight;
    int width;  // pixels
    int height;
  };
  const Case cases[] = {
      {"Form1's own size", 15240, 10260, 1016, 684},
      {"larger than the picture", 1100 * 15, 800 * 15, 1100, 800},
      {"twips to the nearest pixel", 15248, 10252, 1017, 683},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormDescription description = form1Description();
    description.clientWidth = c.clientWidth;
    description.clientHeight = c.clientHeight;
    const SdlForm form(description, form1Events());

    EXPECT_STREQ(SDL_GetWindowTitle(form.window()), "Vorn");
    const Uint32 flags = SDL_GetWindowFlags(form.window());
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED));
    EXPECT_TRUE(sameSurface(shownOn(form.window()), clientAreaAtStart(c.width, c.height)));
  }
}

TEST_F(SdlFormTest, AResizeBeforeTheClickKeepsThePictureAtTheTopLeft) {
  struct Case {
    const char* name;
    int width;
    int height;
  };
  // Before the click a resize must keep the picture at the top-left, whether the area grows,
  // shrinks, or only widens.
  const Case cases[] = {{"larger", 1100, 800}, {"smaller", 500, 300}, {"wider only", 1200, 684}};
  StoppingRuntime runtime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdlForm form(form1Description(), form1Events());
    SDL_SetWindowSize(form.window(), c.width, c.height);
    handlePendingEvents(form, runtime);
    EXPECT_TRUE(sameSurface(shownOn(form.window()), clientAreaAtStart(c.width, c.height)));
  }
}

// Counts Click calls; reset before each case, since every case uses the same counting handler.
int clicks = 0;
void countClick(FormWindow&, Runtime&) { ++clicks; }

SDL_Event buttonEvent(Uint32 type, int x, int y, Uint8 button) {
  SDL_Event event{};
  event.button.type = type;
  event.button.button = button;
  // SDL sets state along with type for real events, so the synthetic ones do the same.
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}
SDL_Event press(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  return buttonEvent(SDL_MOUSEBUTTONDOWN, x, y, button);
}
SDL_Event release(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  return buttonEvent(SDL_MOUSEBUTTONUP, x, y, button);
}

TEST_F(SdlFormTest, AClickIsTheLeftButtonPressedAndReleasedInTheClientArea) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    int clicks;
  };
  const Case cases[] = {
      {"left press and release inside", {press(10, 10), release(900, 600)}, 1},
      {"at the last pixel", {press(1015, 683), release(1015, 683)}, 1},
      {"right button", {press(10, 10, SDL_BUTTON_RIGHT), release(10, 10, SDL_BUTTON_RIGHT)}, 0},
      {"pressed outside", {press(10, -1), release(10, 10)}, 0},
      {"released outside", {press(10, 10), release(1016, 10)}, 0},
      {"released without a press", {release(10, 10)}, 0},
      {"one press, two releases", {press(10, 10), release(10, 10), release(10, 10)}, 1},
  };
  FormEvents counting;
  counting.Click = countClick;
  StoppingRuntime runtime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdlForm form(form1Description(), counting);
    clicks = 0;
    // handle returns true to go on waiting; only a request to close returns false.
    for (const SDL_Event& event : c.events) EXPECT_TRUE(form.handle(event, runtime));
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(SdlFormTest, WithoutAClickHandlerAClickDoesNothing) {
  StoppingRuntime runtime;
  SdlForm form(form1Description(), FormEvents{});
  // A form without a Click handler must neither throw nor change what it shows.
  form.click(runtime);
  EXPECT_TRUE(sameSurface(shownOn(form.window()), clientAreaAtStart(1016, 684)));
}

TEST_F(SdlFormTest, ARequestToCloseEndsTheWaiting) {
  StoppingRuntime runtime;
  SdlForm form(form1Description(), form1Events());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_QUIT and a close event for the window must each end the waiting.
  EXPECT_FALSE(form.handle(quit, runtime));
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(form.handle(close, runtime));
}

// The whole run through the window: every outline goes through the framebuffer's pixel format, and the
// window ends up showing exactly what the same run leaves on a surface with no window behind it.
TEST_F(SdlFormTest, TheClickPlaysTheWholeRunOnTheWindow) {
  StoppingRuntime runtime;
  SdlForm form(form1Description(), form1Events());
  // The click runs the whole drawing up to End, which StoppingRuntime makes throw RunEnded.
  EXPECT_THROW(form.click(runtime), RunEnded);

  Surface offscreen = clientAreaAtStart(1016, 684);
  playDrawingRun(offscreen, {form1Description().drawWidth, form1Description().drawMode});
  // The framebuffer, read back through its pixel format, and the form's own surface must both
  // match the off-screen run exactly.
  EXPECT_TRUE(sameSurface(shownOn(form.window()), offscreen));
  EXPECT_TRUE(sameSurface(form.surface(), offscreen));
}

}  // namespace
}  // namespace vorn
