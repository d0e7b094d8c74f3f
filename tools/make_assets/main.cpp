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
#include "tools/png/png_file.h"

namespace {

void writeFile(const std::filesystem::path& path, const vorn::assets::Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The picture straight from its pixels, with no JPEG in between.
vorn::Picture toPicture(const vorn::assets::RgbImage& image) {
  vorn::Picture picture{image.width, image.height, {}};
  picture.pixels.reserve(image.rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    picture.pixels.push_back(vorn::Colour{image.rgb[i]} | vorn::Colour{image.rgb[i + 1]} << 8 |
                             vorn::Colour{image.rgb[i + 2]} << 16);
  }
  return picture;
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
    if (withPreview) vorn::writePng(argv[3], toPicture(picture));
    writeFile(folder / "background.jpg", vorn::assets::makeBackgroundJpeg(picture));
    writeFile(folder / "vorn.ico", vorn::assets::makeIcon());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
