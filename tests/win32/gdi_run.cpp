// gdi_run WIDTH HEIGHT OUTPUT.bmp
// Plays the whole drawing run on the GDI window over an off-screen backing store of WIDTH x HEIGHT pixels,
// which holds the background picture as the program shows it (decoded by OLE, over COLOR_WINDOW), and writes
// the final client area as a 32-bit top-down BMP. Prints how long the run took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "drawing_window/form1.h"
#include "runtime/offscreen_run.h"
#include "runtime/win32/gdi_window.h"
#include "runtime/win32/ole_picture.h"

namespace {

void writeBmp(const char* path, const vorn::BackingStore& store) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = store.width();
  header.biHeight = -store.height();  // top-down
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const auto pixelBytes = static_cast<DWORD>(store.width() * store.height() * 4);
  std::vector<char> pixels(pixelBytes);
  BITMAPINFO info{};
  info.bmiHeader = header;
  const HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(store.dc(), OBJ_BITMAP));
  if (GetDIBits(store.dc(), bitmap, 0, static_cast<UINT>(store.height()), pixels.data(), &info,
                DIB_RGB_COLORS) != store.height()) {
    throw std::runtime_error("cannot read the backing store");
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + pixelBytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUTPUT.bmp\n", argv[0]);
    return 2;
  }
  try {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw std::runtime_error("no COM");
    const vorn::FormDescription& form = vorn::form1Description();
    vorn::BackingStore store(std::atoi(argv[1]), std::atoi(argv[2]));
    store.fill(GetSysColor(COLOR_WINDOW));
    vorn::OlePicture(form.picture).render(store.dc());

    vorn::GdiWindow window(store, {form.drawWidth, form.drawMode}, vorn::kTwipsPerInch / 96);
    const auto start = std::chrono::steady_clock::now();
    vorn::playDrawingRun(window);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    writeBmp(argv[3], store);
    std::printf("run seconds %.3f\n", seconds.count());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gdi_run: %s\n", error.what());
    return 1;
  }
  return 0;
}
