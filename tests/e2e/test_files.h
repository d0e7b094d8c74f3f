#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::e2e {

// The bytes of a committed file in assets/; empty when there is no such file.
std::vector<std::uint8_t> readAsset(const std::string& name);

// The path under which a test leaves a file for a person to look at (pictures, captured output), in the
// build's artifacts folder, which it makes when missing.
std::string artifact(const std::string& name);

}  // namespace vorn::e2e
