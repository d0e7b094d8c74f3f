#include <SDL.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "runtime/error_report.h"
#include "runtime/form_runtime.h"
#include "runtime/sdl/error_report.h"
#include "runtime/sdl/sdl_error.h"
#include "runtime/sdl/sdl_form.h"
#include "runtime/sdl/sdl_runtime.h"

namespace vorn {
namespace {

// Shows the window and waits for its events until it is closed. An error that ends the program, from the
// start-up or out of the Click handler, is reported over the window and gives status 1.
int showAndWait(const FormDescription& description, const FormEvents& events) {
  std::optional<SdlForm> form;
  try {
    form.emplace(description, events);
    SdlRuntime runtime;
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
      if (!form->handle(event, runtime)) return 0;
    }
    throw sdlError("SDL_WaitEvent");
  } catch (const std::exception& error) {
    showErrorReport(errorReport(description.name, error), form ? form->window() : nullptr);
  }
  return 1;
}

}  // namespace

int runForm(const FormDescription& description, const FormEvents& events) {
  // Without a display SDL falls back to drivers that show nothing, where the window would wait unseen.
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  const std::string_view driver = started ? SDL_GetCurrentVideoDriver() : "";
  if (!started || driver == "offscreen" || driver == "dummy") {
    std::fprintf(stderr, "Vorn needs a display to show its window, and found none (%s).\n",
                 started ? "only SDL's invisible video drivers are available" : SDL_GetError());
    return 1;
  }
  // The process ends without SDL_Quit. SDL 2.26 on X11 wakes its waiting loop with a message to the window
  // over a second display connection; when the window is destroyed before the server has delivered the last
  // one, SDL_Quit reads the server's complaint on that connection and Xlib ends the process with status 1.
  endProcess(showAndWait(description, events));
}

}  // namespace vorn
