#include "platform/web/web_page.hpp"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/host_options.hpp"
#include "platform/print_decoder.hpp"
#include "platform/web/page_bridge.hpp"
#include "platform/web/web_host.hpp"

namespace tv {

namespace {

// Where web/page.js mounts the browser's storage.
constexpr const char* drive_dir = "/tracevue/drive";
constexpr const char* markers_file = "/tracevue/markers";
constexpr const char* printer_file = "/tracevue/drive/TRACEVUE.PRN";

// The running page: the page's event handlers reach the host and console through these.
WebHost* active_host = nullptr;
Console* active_console = nullptr;

std::vector<PrintedPage> printed_pages;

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
  active_host = nullptr;
  active_console = nullptr;
  page::ended(status);
  return status;
}

}  // namespace tv

// ----- what the page calls

extern "C" {

// A key pressed in the page; nonzero when the program takes it.
EMSCRIPTEN_KEEPALIVE int tv_key_down(const char* code, const char* key, int shift, int ctrl, int alt, int repeat) {
  if (!tv::active_host) return 0;
  return tv::active_host->key_down(*tv::active_console, code, key, tv::KeyModifiers{shift != 0, ctrl != 0, alt != 0},
                                   repeat != 0)
             ? 1
             : 0;
}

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
