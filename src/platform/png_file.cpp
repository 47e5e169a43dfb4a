/*
 * Writes and reads 8-bit palette and RGB PNG files through libpng, one row at a time. Two shared
 * routines hold the file handle, the libpng structs and the error exit; the public functions check
 * or unpack pixels and pass in two callbacks. The header callback runs once, after the size is
 * known and before the first row, so readers size their buffers there. The row callback then
 * returns the buffer for row y, counting from the top.
 */
#include "platform/png_file.hpp"

#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace tv {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One PNG written row by row; false on any failure, including a full disk at the final close.
bool write_png(const std::string& path, int width, int height, int colour_type,
               const std::function<void(png_structp, png_infop)>& header,
               const std::function<const uint8_t*(int)>& row) {
  // Checked before the open, because "wb" empties a file already at this path. A failure after the
  // open leaves a partial file behind for the caller to remove.
  if (width <= 0 || height <= 0) return false;
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so a
  // failing libpng call further down ends in this branch. The File object closes the handle on
  // return.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Has to come between the IHDR settings and png_write_info, which writes out the palette set
  // here.
  header(png, info);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // release() takes the handle from File so that it is closed once, and here, where the result can
  // be checked; FileCloser discards it.
  return std::fclose(f.release()) == 0;
}

// Reads a PNG of the given colour type row by row; false when the file is not one.
bool read_png(const std::string& path, int colour_type, int& width, int& height,
              const std::function<void(png_structp, png_infop)>& header,
              const std::function<uint8_t*(int)>& row) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  // No conversion is asked of libpng, so the file must match exactly. An interlaced image would
  // need several passes over its rows, and the loop below makes one.
  if (png_get_color_type(png, info) != colour_type || png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Stored through the caller's references before header runs, since the header callbacks read
  // them to size their buffers.
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  header(png, info);
  // The buffer is filled after row(y) has returned, so a callback can see a row's bytes at the
  // next call at the earliest.
  for (int y = 0; y < height; ++y) png_read_row(png, row(y), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Widens before multiplying, so the product is not computed in int. Also gives the offset of a row
// when y is passed as the height: width 640 and y 2 give 1280.
size_t pixel_count(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height); }

}  // namespace

bool write_indexed_png(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                       const std::array<uint32_t, 16>& palette) {
  if (width <= 0 || height <= 0 || indices.size() < pixel_count(width, height)) return false;
  png_color colours[16];
  // Each cast keeps the low byte: 0xAA5500 gives red 0xAA, green 0x55 (from 0xAA55) and blue 0x00.
  for (size_t i = 0; i < 16; ++i)
    colours[i] = png_color{static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                           static_cast<png_byte>(palette[i])};
  return write_png(
      path, width, height, PNG_COLOR_TYPE_PALETTE, [&](png_structp png, png_infop info) { png_set_PLTE(png, info, colours, 16); },
      [&](int y) { return indices.data() + pixel_count(width, y); });
}

bool read_indexed_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& indices,
                      std::array<uint32_t, 16>& palette) {
  return read_png(
      path, PNG_COLOR_TYPE_PALETTE, width, height,
      [&](png_structp png, png_infop info) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        // A file with fewer than 16 palette entries leaves the rest black; entries past the
        // sixteenth are dropped.
        palette.fill(0);
        for (int i = 0; i < count && i < 16; ++i)
          palette[static_cast<size_t>(i)] =
              (uint32_t{colours[i].red} << 16) | (uint32_t{colours[i].green} << 8) | colours[i].blue;
        indices.assign(pixel_count(width, height), 0);
      },
      [&](int y) { return indices.data() + pixel_count(width, y); });
}

bool write_rgb_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < pixel_count(width, height)) return false;
  // One line serves all rows, since png_write_row is done with it before the next row is asked
  // for.
  std::vector<uint8_t> line(static_cast<size_t>(width) * 3);
  return write_png(
      path, width, height, PNG_COLOR_TYPE_RGB, [](png_structp, png_infop) {},
      [&](int y) {
        const uint32_t* p = pixels.data() + pixel_count(width, y);
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
          line[3 * x] = static_cast<uint8_t>(p[x] >> 16);
          line[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
          line[3 * x + 2] = static_cast<uint8_t>(p[x]);
        }
        return line.data();
      });
}

bool read_rgb_png(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> line;
  int last_row = -1;
  // Turns the RGB bytes in line into pixels of last_row. It runs one step late, because line holds
  // a row only after the callback that handed it out has returned; -1 means no row has been read
  // yet.
  auto unpack = [&] {
    if (last_row < 0) return;
    uint32_t* p = pixels.data() + pixel_count(width, last_row);
    for (size_t x = 0; x < static_cast<size_t>(width); ++x)
      p[x] = (uint32_t{line[3 * x]} << 16) | (uint32_t{line[3 * x + 1]} << 8) | line[3 * x + 2];
  };
  const bool ok = read_png(
      path, PNG_COLOR_TYPE_RGB, width, height,
      [&](png_structp, png_infop) {
        pixels.assign(pixel_count(width, height), 0);
        line.assign(static_cast<size_t>(width) * 3, 0);
      },
      [&](int y) {
        unpack();  // the row read before this one
        last_row = y;
        return line.data();
      });
  // No callback follows the last row, so it is unpacked here. With height 3, the calls for rows 1
  // and 2 unpack rows 0 and 1, and this one unpacks row 2.
  if (ok) unpack();
  return ok;
}

}  // namespace tv
