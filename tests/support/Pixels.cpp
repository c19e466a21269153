#include "Pixels.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>

int darkness(const unsigned char* rgb) { return 255 - (rgb[0] + rgb[1] + rgb[2]) / 3; }

bool savePng(const std::string& path, int width, int height, const unsigned char* rgb) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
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
  for (int y = 0; y < height; y++) png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

ofFramePixels readBackBuffer(int width, int height) {
  ofFramePixels frame;
  frame.width = width;
  frame.height = height;
  std::vector<unsigned char> raw(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
  frame.rgb.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; y++) {
    std::copy(raw.begin() + (height - 1 - y) * row, raw.begin() + (height - y) * row, frame.rgb.begin() + y * row);
  }
  return frame;
}
