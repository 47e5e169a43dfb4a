#pragma once
// A screen dump's 8-bit indexed PNG as palette indices, for asserting what the screen showed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/png_file.hpp"

namespace tv::test {

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row; empty when the file could not be read
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The raw indices of an 8-bit palette image, or an empty image.
inline IndexedImage read_indexed_png(const std::filesystem::path& file) {
  IndexedImage image;
  std::array<uint32_t, 16> palette{};
  if (!tv::read_indexed_png(file.string(), image.width, image.height, image.pixels, palette)) return IndexedImage{};
  return image;
}

}  // namespace tv::test
