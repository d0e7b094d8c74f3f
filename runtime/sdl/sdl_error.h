#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace vorn {

// A failure of an SDL call, with SDL's own message.
inline std::runtime_error sdlError(const std::string& call) {
  return std::runtime_error(call + ": " + SDL_GetError());
}

}  // namespace vorn
