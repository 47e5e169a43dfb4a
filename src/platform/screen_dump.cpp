/*
 * Saves the console's screen to disk, either as a dump (text, attributes and an indexed PNG) or as
 * a picture (PNG and SVG of a graphics screen). The free functions return an error message, or
 * nothing on success; ScreenDumps prints those messages and remembers in failed_ that output was
 * lost. An empty dump directory turns off dumps and named pictures, but not the numbered ones.
 */
#include "platform/screen_dump.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "console/console.hpp"
#include "platform/png_file.hpp"
#include "platform/screen_picture.hpp"
#include "platform/svg_picture.hpp"

namespace tv {

namespace {

// fclose comes first in the condition so that the file is closed even after a short write; its
// result also catches data that could not be flushed.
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
  // Creating files in a directory takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return "cannot write in the dump directory " + dir + ": " + std::strerror(errno);
  return std::nullopt;
}

// Stops at the first file that fails; those already written stay.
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

// Leaves both files or neither: when the SVG fails, the finished PNG is removed too. The removals
// use their own error code, which is ignored so that the write error is the one reported.
std::optional<std::string> write_screen_picture(const Console& con, const std::filesystem::path& dir,
                                                const std::string& base) {
  if (!con.graphics_mode()) return "no picture: the screen shown is not a graphics screen";
  const GraphicsScreen& screen = con.gfx();
  const std::filesystem::path png = dir / (base + ".png"), svg = dir / (base + ".svg");
  int w = 0, h = 0;
  const std::vector<uint8_t> px = picture_indices(screen, w, h);
  if (!write_indexed_png(png.string(), w, h, px, screen.rgb_palette())) {
    std::error_code ec;
    std::filesystem::remove(png, ec);
    return "cannot write " + png.string();
  }
  if (!write_file(svg.string(), svg_picture(screen, picture_scale))) {
    std::error_code ec;
    std::filesystem::remove(svg, ec);
    std::filesystem::remove(png, ec);
    return "cannot write " + svg.string();
  }
  return std::nullopt;
}

// Returns a message for the user in either case, the error or the name of the new picture.
std::string take_picture(Console& con) {
  const std::filesystem::path dir = con.files().host_path("");
  const std::string base =
      numbered_picture_base(picture_name, [&](const std::string& b) { return picture_exists(dir, b); });
  if (const auto error = write_screen_picture(con, dir, base)) return *error;
  return "picture " + (dir / base).string() + ".png and .svg";
}

// Without a name the picture goes to the console's own file directory under a numbered name, and a
// failure there is only printed.
void ScreenDumps::picture(Console& con, const std::string& name) {
  if (name.empty()) {
    std::fprintf(stderr, "tracevue: %s\n", take_picture(con).c_str());
    return;
  }
  if (dir_.empty()) return;
  const auto error = write_screen_picture(con, dir_, name);
  if (!error) return;
  std::fprintf(stderr, "tracevue: %s\n", error->c_str());
  // A refusal because no graphics screen is shown is printed but does not count as a failure.
  if (con.graphics_mode()) failed_ = true;
}

// Prints only while failed_ is unset, so a directory that stays unwritable gives one message
// instead of one per dump. A failed named picture sets the same flag and silences this too.
void ScreenDumps::write(const Console& con, const std::string& name) {
  if (dir_.empty()) return;
  const auto error = write_screen_dump(con, dir_, name);
  if (!error) return;
  if (!failed_) std::fprintf(stderr, "tracevue: %s\n", error->c_str());
  failed_ = true;
}

}  // namespace tv
