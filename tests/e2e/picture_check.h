#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/jpeg/jpeg_picture.h"

namespace vorn::e2e {

// Success when both pictures have the same size and pixels. Otherwise it says how many pixels differ and
// where the first one is, and writes both pictures beside each other as <prefix>_actual.png and
// <prefix>_expected.png.
::testing::AssertionResult samePicture(const Picture& actual, const Picture& expected,
                                       const std::string& prefix);

// The share of the picture's pixels that have the colour, from 0 to 1.
double shareOf(const Picture& picture, Colour colour);

// The top-left width x height pixels of a picture at least that large.
Picture topLeft(const Picture& picture, int width, int height);

}  // namespace vorn::e2e
