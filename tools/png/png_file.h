#pragma once

#include <string>

#include "runtime/jpeg/jpeg_picture.h"

namespace vorn {

// Writes a picture as an 8-bit RGB PNG. Throws std::runtime_error if the file cannot be written.
void writePng(const std::string& path, const Picture& picture);

// Reads an 8-bit RGB or RGBA PNG (alpha is dropped). Throws std::runtime_error on failure.
Picture readPng(const std::string& path);

}  // namespace vorn
