// make_assets <assets-folder> [--preview <file.png>]
// Writes the background picture (background.jpg) and the window icon (vorn.ico) into the folder, the same
// bytes on every run; with --preview also the picture as a PNG, straight from its pixels.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/make_assets/background_jpeg.h"
#include "tools/make_assets/icon.h"
#include "tools/make_assets/picture.h"
#include "tools/make_assets/png_preview.h"

namespace {

void writeFile(const std::filesystem::path& path, const vorn::assets::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  const bool withPreview = argc == 4 && std::string_view(argv[2]) == "--preview";
  if (argc != 2 && !withPreview) {
    std::fprintf(stderr, "usage: make_assets <assets-folder> [--preview <file.png>]\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    const vorn::assets::RgbImage picture = vorn::assets::makeBackgroundPicture();
    if (withPreview) vorn::assets::writePngPreview(picture, argv[3]);
    writeFile(folder / "background.jpg", vorn::assets::makeBackgroundJpeg(picture));
    writeFile(folder / "vorn.ico", vorn::assets::makeIcon());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
