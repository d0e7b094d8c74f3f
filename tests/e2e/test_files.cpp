/*
 * Builds file paths from the two folders that the build names, VORN_ASSETS_DIR and
 * VORN_ARTIFACTS_DIR.
 */
#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorn::e2e {

std::vector<std::uint8_t> readAsset(const std::string& name) {
  // A missing file leaves the stream failed, so the two iterators are equal at once and the bytes
  // are empty.
  std::ifstream file(std::string(VORN_ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string artifact(const std::string& name) {
  std::filesystem::create_directories(VORN_ARTIFACTS_DIR);
  return std::string(VORN_ARTIFACTS_DIR) + "/" + name;
}

}  // namespace vorn::e2e
