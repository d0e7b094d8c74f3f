#pragma once

#include <cstddef>

#include "tools/make_assets/bytes.h"

namespace vorn::assets {

inline constexpr std::size_t kProfileSize = 3144;

// The sRGB colour profile, kProfileSize bytes: described as "sRGB IEC61966-2.1", profile version 2.1, display
// class, RGB data, XYZ connection space. Its three tone curves are one shared table whose length brings the
// profile to its size, and its creation date is fixed, so every run gives the same bytes. Throws
// std::runtime_error when lcms2 fails or the size cannot be met.
Bytes makeSrgbProfile();

}  // namespace vorn::assets
