#include "platform/screen_dump.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/console.hpp"
#include "platform/png_file.hpp"

namespace tv {

namespace {

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

std::optional<std::string> prepare_dump_directory(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot make the dump directory " + dir + ": " + ec.message();
  if (!std::filesystem::is_directory(dir, ec)) return "the dump directory " + dir + " is not a directory";
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return "cannot write in the dump directory " + dir + ": " + std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> write_screen_dump(const Console& con, const std::string& dir, const std::string& name) {
  const std::string base = dir + "/" + name;
  if (!write_file(base + ".txt", con.dump_text())) return "cannot write " + base + ".txt";
  if (!write_file(base + ".attr", con.dump_attributes())) return "cannot write " + base + ".attr";
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  con.render(px, w, h, true, false);
  if (!write_indexed_png(base + ".png", w, h, px, con.rgb_palette())) return "cannot write " + base + ".png";
  return std::nullopt;
}

void ScreenDumps::write(const Console& con, const std::string& name) {
  if (dir_.empty()) return;
  const auto error = write_screen_dump(con, dir_, name);
  if (!error) return;
  if (!failed_) std::fprintf(stderr, "tracevue: %s\n", error->c_str());
  failed_ = true;
}

}  // namespace tv
