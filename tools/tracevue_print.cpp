// tracevue-print: a preview of what the printer makes of a printer file, as PNG pages.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print_decoder.hpp"

namespace {

const char* const usage =
    "usage: tracevue-print [--no-text] FILE.PRN OUT.png\n"
    "\n"
    "Decodes the bytes TRACEVUE sent to its printer (its --printer file, TRACEVUE.PRN by\n"
    "default) into pictures of the printed pages, black on white, one bit per dot:\n"
    "  Epson and IBM Graphics: ESC K bit-image bands (also ESC L, Y, Z), ESC A line spacing,\n"
    "    ESC 2 (the IBM way: the last ESC A spacing), CR, LF and form feed; one dot is 1/60 inch\n"
    "    across and 1/72 inch down (the PNG says so, so a viewer that heeds it keeps the shape).\n"
    "  HP LaserJet: ESC *p..x..Y, ESC *t75R, ESC *r1A, ESC *bNW raster rows, ESC *rB and ESC E;\n"
    "    one dot is one raster dot (1/75 inch).\n"
    "Text (the header lines, a printed text screen) is drawn in 8x8 glyphs at 10 characters per\n"
    "inch and 6 lines per inch; --no-text leaves it out and only moves the head.\n"
    "The first page goes to OUT.png, further pages to OUT-2.png, OUT-3.png and so on; a page\n"
    "ends at a form feed or a LaserJet reset. Other commands are skipped.\n"
    "Exit status: 0 pages written, 1 nothing printed or a file error, 2 bad arguments.\n";

// Owns the output file and both libpng structs, so each early return in write_page frees what
// exists so far. The members start null and the destructor tests them: info is passed only if it
// was created, and the write struct goes before the file it writes to is closed.
struct PngWriter {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// libpng reports its errors by longjmp, so nothing after setjmp may need unwinding: the rows
// are packed before.
bool encode(PngWriter& w, const tv::PrintedPage& page, png_bytepp rows) {
  // The direct call yields 0 and falls through; a libpng error in a call below jumps back here
  // with a nonzero value and becomes false. The caller still holds w, whose destructor then cleans
  // up.
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(page.width), static_cast<png_uint_32>(page.height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts dots per metre and an inch is 0.0254 m; adding 0.5 before the cast rounds to
  // nearest. At 60 dots per inch this gives 2362, at 72 it gives 2835.
  png_set_pHYs(w.png, w.info, static_cast<png_uint_32>(page.dots_per_inch_x * 10000.0 / 254.0 + 0.5),
               static_cast<png_uint_32>(page.dots_per_inch_y * 10000.0 / 254.0 + 0.5), PNG_RESOLUTION_METER);
  png_set_rows(w.png, w.info, rows);
  png_write_png(w.png, w.info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// One bit per dot, 0 black: a grey-scale PNG of depth 1, with the dots' size in pHYs.
bool write_page(const std::string& path, const tv::PrintedPage& page) {
  // Rounds up to whole bytes: a width of 9 takes 2 bytes a row.
  const size_t stride = static_cast<size_t>(page.width + 7) / 8;
  // Starts all white, so the loop only clears bits for black dots and the padding bits at a row's
  // end stay 1.
  std::vector<png_byte> packed(stride * static_cast<size_t>(page.height), 0xFF);
  std::vector<png_bytep> rows(static_cast<size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    png_bytep row = packed.data() + stride * static_cast<size_t>(y);
    rows[static_cast<size_t>(y)] = row;
    // The leftmost dot is the high bit: x = 10 clears mask 0x20 in byte 1.
    for (int x = 0; x < page.width; ++x)
      if (page.black(x, y)) row[x / 8] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
  }
  PngWriter w;
  w.file = std::fopen(path.c_str(), "wb");
  if (!w.file) return false;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!w.png) return false;
  w.info = png_create_info_struct(w.png);
  if (!w.info || !encode(w, page, rows.data())) return false;
  // The destructor ignores what fclose returns, so buffered data is pushed out here, where a full
  // disk can still be reported.
  return std::fflush(w.file) == 0;
}

// OUT.png, OUT-2.png, ...
std::string page_path(const std::string& out, size_t n) {
  // Numbers start at 1, and the first page keeps the name as given.
  if (n == 1) return out;
  const size_t dot = out.rfind('.');
  // A dot before the last slash belongs to a directory: "a.b/out" has no extension and page 2
  // becomes "a.b/out-2", while "out.png" becomes "out-2.png".
  const bool has_ext = dot != std::string::npos && out.find('/', dot) == std::string::npos;
  const std::string stem = has_ext ? out.substr(0, dot) : out, ext = has_ext ? out.substr(dot) : "";
  return stem + "-" + std::to_string(n) + ext;
}

}  // namespace

int main(int argc, char** argv) {
  tv::PrintDecodeOptions options;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (a == "--no-text") {
      options.text = false;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "tracevue-print: unknown option %s (see --help)\n", a.c_str());
      return 2;
    } else {
      // A lone "-" lands here too and is taken as a file name, not as standard input.
      names.push_back(a);
    }
  }
  // Checked after the loop, so --no-text may stand before, between or after the two names.
  if (names.size() != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  std::ifstream in(names[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tracevue-print: cannot read %s (%s)\n", names[0].c_str(), std::strerror(errno));
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::vector<tv::PrintedPage> pages = tv::decode_print(bytes.str(), options);
  if (pages.empty()) {
    std::fprintf(stderr, "tracevue-print: nothing printed in %s\n", names[0].c_str());
    return 1;
  }
  // Stops at the first page that fails; pages already written stay on disk.
  for (size_t n = 1; n <= pages.size(); ++n) {
    const std::string path = page_path(names[1], n);
    if (!write_page(path, pages[n - 1])) {
      std::fprintf(stderr, "tracevue-print: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: page %zu, %d x %d dots\n", path.c_str(), n, pages[n - 1].width, pages[n - 1].height);
  }
  return 0;
}
