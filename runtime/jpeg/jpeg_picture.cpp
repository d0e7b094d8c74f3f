/*
 * Decodes an in-memory JPEG into packed RGB pixels with libjpeg and turns libjpeg's fatal errors
 * into a C++ exception. decodeJpeg owns the error manager. decodeInto installs onError, which
 * formats libjpeg's message into that manager and jumps back to the setjmp point. There the
 * decompressor is destroyed and false is returned.
 */
#include "runtime/jpeg/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vorn {
namespace {

// base must be the first member: libjpeg hands onError a pointer to it, which is cast back to the
// whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->escape, 1);
}

// libjpeg reports errors by longjmp, so no local here may need a destructor; the row buffer comes from
// libjpeg's own pool.
bool decodeInto(std::span<const std::uint8_t> jpeg, Picture& picture, ErrorManager& errors) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Asking for JCS_RGB makes libjpeg deliver three samples a pixel, which the one-row buffer and
  // the packing below assume.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);

  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.pixels.resize(static_cast<std::size_t>(info.output_width) * info.output_height);
  JSAMPARRAY rows =
      (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 3, 1);
  while (info.output_scanline < info.output_height) {
    Colour* out = picture.pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width;
    jpeg_read_scanlines(&info, rows, 1);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      const JSAMPLE* rgb = rows[0] + x * 3;
      // Red goes into the low byte: samples 0x12, 0x34, 0x56 give 0x00563412.
      out[x] = Colour{rgb[0]} | Colour{rgb[1]} << 8 | Colour{rgb[2]} << 16;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

Picture decodeJpeg(std::span<const std::uint8_t> jpeg) {
  Picture picture;
  ErrorManager errors{};
  if (!decodeInto(jpeg, picture, errors)) throw std::runtime_error(std::string("JPEG: ") + errors.message);
  return picture;
}

}  // namespace vorn
