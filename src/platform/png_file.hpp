#pragma once
// PNG files of screens: 8-bit indexed (a pixel's value is its palette index) and 8-bit RGB
// (what a window shows).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// An 8-bit indexed PNG of palette indices; false when it cannot be written.
bool write_indexed_png(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                       const std::array<uint32_t, 16>& palette);

// Reads back an 8-bit indexed PNG; false when the file is not one.
bool read_indexed_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& indices,
                      std::array<uint32_t, 16>& palette);

// An 8-bit RGB PNG of 0xRRGGBB pixels (the top byte is ignored); false when it cannot be written.
bool write_rgb_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

// Reads back an 8-bit RGB PNG as 0xRRGGBB pixels; false when the file is not one.
bool read_rgb_png(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

}  // namespace tv
