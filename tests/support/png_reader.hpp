#pragma once
// Reads an 8-bit indexed PNG as written by the screen dumps: each pixel's palette index.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace tv::test {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row; empty when the file could not be read
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The raw indices of an 8-bit palette image (no transforms), or an empty image.
inline IndexedImage read_indexed_png(const std::filesystem::path& file) {
  IndexedImage image;
  std::unique_ptr<FILE, int (*)(FILE*)> fp(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!fp) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return image;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return IndexedImage{};
  }
  png_init_io(png, fp.get());
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8) {
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) image.pixels.insert(image.pixels.end(), rows[y], rows[y] + image.width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

}  // namespace tv::test
