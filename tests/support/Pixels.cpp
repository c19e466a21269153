/*
 * Computes pixel darkness and writes PNG files with libpng, for tightly packed 8-bit RGB rows.
 */
#include "Pixels.h"

#include <png.h>

#include <cstdio>

// Integer mean of the channels: white (255, 255, 255) gives 0, black gives 255, and (10, 20, 31)
// has mean 61/3 = 20, giving 235.
int darkness(const unsigned char* rgb) { return 255 - (rgb[0] + rgb[1] + rgb[2]) / 3; }

bool savePng(const std::string& path, int width, int height, const unsigned char* rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports a write error by longjmp back to this point, and that path frees both structs
  // and closes the file.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  // Rows are packed with no padding, so row y starts y*width*3 bytes in.
  for (int y = 0; y < height; y++) png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}
