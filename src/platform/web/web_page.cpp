#include "platform/web/web_page.hpp"

#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/file_system.hpp"
#include "platform/host_options.hpp"
#include "platform/print_decoder.hpp"
#include "platform/screen_picture.hpp"
#include "platform/svg_picture.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/web_host.hpp"

namespace tv {

namespace {

// The drive web/page.js keeps in the browser's storage.
constexpr const char* drive_dir = "/drive";
constexpr const char* printer_file = "/drive/TRACEVUE.PRN";
// The resident markers are the machine's memory, not the drive's: outside the storage, they last
// while the page does, and a reload starts the machine afresh.
constexpr const char* markers_file = "/tmp/tracevue-markers";

// The drive's files are the page's own; its free space is the browser's storage's.
class PageFileSystem final : public FileSystem {
 public:
  explicit PageFileSystem(std::shared_ptr<FileSystem> files) : files_(std::move(files)) {}
  int open(const std::filesystem::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) override {
    return files_->open(path, mode, file);
  }
  int list(const std::filesystem::path& dir, std::vector<DirectoryEntry>& entries) override {
    return files_->list(dir, entries);
  }
  FileKind kind(const std::filesystem::path& path) override { return files_->kind(path); }
  int remove(const std::filesystem::path& path) override { return files_->remove(path); }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return files_->rename(from, to);
  }
  int may_write(const std::filesystem::path& path) override { return files_->may_write(path); }
  int create_temporary(const std::filesystem::path& dir, std::filesystem::path& made,
                       std::unique_ptr<HostFile>& file) override {
    return files_->create_temporary(dir, made, file);
  }
  int replace(const std::filesystem::path& temporary, const std::filesystem::path& target) override {
    return files_->replace(temporary, target);
  }
  int free_space(const std::filesystem::path& dir, int64_t& bytes) override {
    const double estimate = page::free_bytes();
    if (estimate < 0) return files_->free_space(dir, bytes);
    bytes = static_cast<int64_t>(std::min(estimate, 9.0e18));
    return 0;
  }

 private:
  std::shared_ptr<FileSystem> files_;
};

// A key event's code and key, written here by the page before it calls tv_key_down.
constexpr size_t key_text_size = 64;
std::array<char, 2 * key_text_size> key_texts{};

// The running page: the page's event handlers reach the host and console through these.
WebHost* active_host = nullptr;
Console* active_console = nullptr;

std::vector<PrintedPage> printed_pages;

// The last picture taken, until the page has saved it.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string svg, name;
};
Picture picture;

}  // namespace

int run_web_page(int argc, char** argv, const std::function<void(Console&)>& run_program) {
  WebHostOptions web;
  std::vector<const char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--virtual-time") == 0) {
      web.virtual_time = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  HostOptions o;
  try {
    o = parse_host_options(static_cast<int>(args.size()), args.data());
  } catch (const std::exception& e) {
    page::message(std::string("The page's options were not understood (") + e.what() + "); using the defaults.", true);
    o = HostOptions{};
  }
  if (o.markers_file.empty()) o.markers_file = markers_file;
  o.printer_file = printer_file;
  ::chdir(drive_dir);

  WebHost host(o, web);
  Console con(host);
  con.files().use_file_system(std::make_shared<PageFileSystem>(host_file_system()));
  con.files().set_start_directory(drive_dir);
  for (const auto& [letter, dir] : o.drives) con.files().map_drive(letter, dir);
  active_host = &host;
  active_console = &con;
  int status = 0;
  try {
    run_program(con);
  } catch (const HostExit& e) {
    status = e.status;
  } catch (const std::exception& e) {
    page::message(std::string("TRACEVUE stopped on an internal error: ") + e.what(), true);
    status = 4;
  }
  con.speaker_off();
  host.show_last_frame(con);
  active_host = nullptr;
  active_console = nullptr;
  page::ended(status);
  return status;
}

}  // namespace tv

// ----- what the page calls

extern "C" {

// Where the page writes a key event's code (first half) and key (second half), NUL-ended.
EMSCRIPTEN_KEEPALIVE char* tv_key_texts() { return tv::key_texts.data(); }

// A key pressed in the page, its texts in tv_key_texts; nonzero when the program takes it. It
// only queues the key, so it answers at once even while the program is suspended.
EMSCRIPTEN_KEEPALIVE int tv_key_down(int shift, int ctrl, int alt, int repeat) {
  if (!tv::active_host) return 0;
  auto text = [](size_t at) {
    const char* p = tv::key_texts.data() + at;
    return std::string_view(p, strnlen(p, tv::key_text_size));
  };
  return static_cast<int>(tv::active_host->key_down(*tv::active_console, text(0), text(tv::key_text_size),
                                                    tv::KeyModifiers{shift != 0, ctrl != 0, alt != 0}, repeat != 0));
}

// The picture key or button: a picture of the graphics screen now shown, for the page to save on
// the drive and download as NAME.png and NAME.svg (their texts through tv_picture_*); 0 on a text
// screen, where there is none.
EMSCRIPTEN_KEEPALIVE int tv_picture() {
  if (!tv::active_console || !tv::active_console->graphics_mode()) return 0;
  const tv::GraphicsScreen& screen = tv::active_console->gfx();
  const std::vector<uint8_t> indices = tv::picture_indices(screen, tv::picture.width, tv::picture.height);
  const std::array<uint32_t, 16> palette = screen.rgb_palette();
  tv::picture.rgba.resize(4 * indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t rgb = palette[indices[i] & 15];
    tv::picture.rgba[4 * i] = static_cast<uint8_t>(rgb >> 16);
    tv::picture.rgba[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    tv::picture.rgba[4 * i + 2] = static_cast<uint8_t>(rgb);
    tv::picture.rgba[4 * i + 3] = 255;
  }
  tv::picture.svg = tv::svg_picture(screen, tv::picture_scale);
  tv::picture.name = tv::numbered_picture_base(
      tv::picture_name, [](const std::string& base) { return tv::picture_exists(tv::drive_dir, base); });
  return 1;
}
EMSCRIPTEN_KEEPALIVE int tv_picture_width() { return tv::picture.width; }
EMSCRIPTEN_KEEPALIVE int tv_picture_height() { return tv::picture.height; }
EMSCRIPTEN_KEEPALIVE const uint8_t* tv_picture_rgba() { return tv::picture.rgba.data(); }
EMSCRIPTEN_KEEPALIVE const char* tv_picture_svg() { return tv::picture.svg.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* tv_picture_name() { return tv::picture.name.c_str(); }

EMSCRIPTEN_KEEPALIVE void tv_resize(int w, int h) {
  if (tv::active_host) tv::active_host->resize(w, h);
}

// Decodes the printer file into pages of dots; the number of pages.
EMSCRIPTEN_KEEPALIVE int tv_print_pages() {
  std::ifstream in(tv::printer_file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    tv::printed_pages = tv::decode_print(bytes);
  } catch (const std::exception&) {
    tv::printed_pages.clear();
  }
  return static_cast<int>(tv::printed_pages.size());
}

EMSCRIPTEN_KEEPALIVE int tv_print_page_width(int i) {
  return i >= 0 && i < static_cast<int>(tv::printed_pages.size()) ? tv::printed_pages[i].width : 0;
}
EMSCRIPTEN_KEEPALIVE int tv_print_page_height(int i) {
  return i >= 0 && i < static_cast<int>(tv::printed_pages.size()) ? tv::printed_pages[i].height : 0;
}
// Row by row, 1 = black.
EMSCRIPTEN_KEEPALIVE const uint8_t* tv_print_page_dots(int i) {
  return i >= 0 && i < static_cast<int>(tv::printed_pages.size()) ? tv::printed_pages[i].dots.data() : nullptr;
}

}  // extern "C"
