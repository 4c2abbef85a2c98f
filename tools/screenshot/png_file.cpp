/*
 * Encodes a picture with libpng in a single function that owns the file handle and both libpng
 * structs, and releases them itself on every way out.
 */
#include "screenshot/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace tks {

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot create";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Also null when png is, so one test covers both allocations.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    error = "libpng: out of memory";
    return false;
  }
  // The rows point into the picture's own pixels rather than copying them; the cast is there
  // because libpng takes non-const row pointers.
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y)
    rows[y] =
        const_cast<png_bytep>(picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
  // libpng reports errors by longjmp; nothing with a destructor is created after this point.
  if (setjmp(png_jmpbuf(png))) {
    // An error in any libpng call below lands here.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = path + ": write failed";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show up only now.
  if (std::fclose(f) != 0) {
    error = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace tks
