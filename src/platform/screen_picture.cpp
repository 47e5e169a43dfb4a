#include "platform/screen_picture.hpp"

#include <cstdio>

#include "console/graphics_screen.hpp"
#include "platform/sharp_scale.hpp"

namespace tv {

std::vector<uint8_t> picture_indices(const GraphicsScreen& screen, int& width, int& height) {
  const int w = screen.width(), h = screen.height();
  width = w * picture_scale;
  height = h * picture_scale;
  // Scaled by a whole factor the sharp scaling repeats pixels and blends none, so indices pass
  // through it unchanged.
  const std::vector<uint32_t> src(screen.pixels().begin(), screen.pixels().end());
  const std::vector<uint32_t> scaled = sharp_scale(src, w, h, width, height);
  return std::vector<uint8_t>(scaled.begin(), scaled.end());
}

std::string numbered_picture_base(const std::string& name, const std::function<bool(const std::string&)>& taken) {
  for (long n = 1;; ++n) {
    char number[24];
    std::snprintf(number, sizeof number, "-%03ld", n);
    std::string base = name + number;
    if (!taken(base)) return base;
  }
}

bool picture_exists(const std::filesystem::path& dir, const std::string& base) {
  std::error_code ec;
  return std::filesystem::exists(dir / (base + ".png"), ec) || std::filesystem::exists(dir / (base + ".svg"), ec);
}

}  // namespace tv
