// Build-time tool: turns the console-data PSF fonts into the CP437 glyph tables of
// console/font.hpp.
//
//   psf2cpp F8.psf F14.psf F16.psf OUT.cpp
//
// F8 and F14 are code-page 865 fonts in code-page order; F16 is any 8x16 font with a Unicode
// table. Inputs must be decompressed. A bad file stops the build with a message.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.hpp"

namespace {

using tv::cp437_to_unicode;

using Glyph = std::vector<uint8_t>;  // one byte per row, bit 7 = leftmost pixel

struct Font {
  int height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, size_t> by_code_point;  // first glyph listing each single code point
  bool has_unicode = false;
};

struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError(path + ": cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 | static_cast<uint32_t>(d[at + 2]) << 16 |
         static_cast<uint32_t>(d[at + 3]) << 24;
}

void add_code_point(Font& f, char32_t cp, size_t glyph) { f.by_code_point.emplace(cp, glyph); }

// PSF1 table: per glyph, uint16 code points, then 0xFFFE-led sequences, ended by 0xFFFF.
void read_psf1_table(Font& f, const std::vector<uint8_t>& d, size_t at, const std::string& path) {
  for (size_t g = 0; g < f.glyphs.size(); ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > d.size()) throw FontError(path + ": Unicode table ends early");
      const unsigned v = static_cast<unsigned>(d[at] | d[at + 1] << 8);
      at += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) {
        in_sequence = true;
      } else if (!in_sequence) {
        add_code_point(f, v, g);
      }
    }
  }
}

// PSF2 table: per glyph, UTF-8 code points, then 0xFE-led sequences, ended by 0xFF.
void read_psf2_table(Font& f, const std::vector<uint8_t>& d, size_t at, const std::string& path) {
  for (size_t g = 0; g < f.glyphs.size(); ++g) {
    bool in_sequence = false;
    for (;;) {
      if (at >= d.size()) throw FontError(path + ": Unicode table ends early");
      const uint8_t b = d[at];
      if (b == 0xFF) {
        ++at;
        break;
      }
      if (b == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
      if (len == 0 || at + static_cast<size_t>(len) > d.size())
        throw FontError(path + ": bad UTF-8 in the Unicode table");
      char32_t cp = static_cast<char32_t>(len == 1 ? b : b & (0x7F >> len));
      for (int i = 1; i < len; ++i) {
        if ((d[at + static_cast<size_t>(i)] & 0xC0) != 0x80) throw FontError(path + ": bad UTF-8 in the Unicode table");
        cp = cp << 6 | (d[at + static_cast<size_t>(i)] & 0x3F);
      }
      at += static_cast<size_t>(len);
      if (!in_sequence) add_code_point(f, cp, g);
    }
  }
}

void read_glyphs(Font& f, const std::vector<uint8_t>& d, size_t at, size_t count, size_t bytes_per_glyph,
                 const std::string& path) {
  if (at + count * bytes_per_glyph > d.size()) throw FontError(path + ": file shorter than its glyphs");
  for (size_t g = 0; g < count; ++g) {
    const auto first = d.begin() + static_cast<std::ptrdiff_t>(at + g * bytes_per_glyph);
    f.glyphs.emplace_back(first, first + f.height);
  }
}

Font read_psf(const std::string& path) {
  const std::vector<uint8_t> d = read_all(path);
  Font f;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const uint8_t mode = d[2];
    f.height = d[3];
    if (f.height == 0) throw FontError(path + ": glyph height 0");
    const size_t count = (mode & 0x01) ? 512 : 256;
    read_glyphs(f, d, 4, count, static_cast<size_t>(f.height), path);
    f.has_unicode = (mode & 0x06) != 0;
    if (f.has_unicode) read_psf1_table(f, d, 4 + count * static_cast<size_t>(f.height), path);
    return f;
  }
  if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    const uint32_t header_size = le32(d, 8), flags = le32(d, 12), count = le32(d, 16), char_size = le32(d, 20),
                   height = le32(d, 24), width = le32(d, 28);
    if (width != 8) throw FontError(path + ": glyphs are " + std::to_string(width) + " pixels wide, not 8");
    if (height == 0 || height > 64 || char_size != height || count == 0 || count > 65536 || header_size < 32)
      throw FontError(path + ": inconsistent PSF2 header");
    f.height = static_cast<int>(height);
    read_glyphs(f, d, header_size, count, char_size, path);
    f.has_unicode = (flags & 1) != 0;
    if (f.has_unicode) read_psf2_table(f, d, header_size + static_cast<size_t>(count) * char_size, path);
    return f;
  }
  throw FontError(path + ": not a PSF1 or PSF2 font");
}

void require_height(const Font& f, int h, const std::string& path) {
  if (f.height != h)
    throw FontError(path + ": glyphs are " + std::to_string(f.height) + " rows high, expected " + std::to_string(h));
}

const Glyph* glyph_for(const Font& f, char32_t cp) {
  const auto it = f.by_code_point.find(cp);
  return it == f.by_code_point.end() ? nullptr : &f.glyphs[it->second];
}

// The CP437 table of a font that carries a Unicode table.
std::vector<Glyph> cp437_by_unicode(const Font& f, const std::string& path) {
  if (!f.has_unicode) throw FontError(path + ": no Unicode table");
  std::vector<Glyph> out(256, Glyph(static_cast<size_t>(f.height), 0));
  for (int c = 1; c < 256; ++c) {
    const char32_t cp = cp437_to_unicode(static_cast<uint8_t>(c));
    const Glyph* g = glyph_for(f, cp);
    if (!g && c == 0xFF) continue;  // no-break space: blank will do
    if (!g) {
      char b[80];
      std::snprintf(b, sizeof b, ": no glyph for code 0x%02X (U+%04X)", c, static_cast<unsigned>(cp));
      throw FontError(path + b);
    }
    out[static_cast<size_t>(c)] = *g;
  }
  return out;
}

std::pair<int, int> ink_rows(const Glyph& g) {
  int top = -1, bottom = -1;
  for (int r = 0; r < static_cast<int>(g.size()); ++r)
    if (g[static_cast<size_t>(r)]) {
      if (top < 0) top = r;
      bottom = r;
    }
  return {top, bottom};
}

// A glyph for a shorter cell, derived from the 8x16 glyph of the same character. Both fonts are
// measured by the cap height and baseline of 'H'. A glyph taller than the target's cap height
// shrinks by that ratio, dropping first the rows that differ least from a neighbour (repeated
// stems and bars), so the strokes that give the shape survive; a glyph that fits keeps every row.
// Its vertical centre keeps its place relative to the baseline.
Glyph derive_glyph(const Glyph& src, const Glyph& src_h, const Glyph& dst_h, int height) {
  const auto [src_cap, src_base] = ink_rows(src_h);
  const auto [dst_cap, dst_base] = ink_rows(dst_h);
  Glyph out(static_cast<size_t>(height), 0);
  const auto [top, bottom] = ink_rows(src);
  if (top < 0 || src_cap < 0 || dst_cap < 0) return out;
  const int dst_cap_rows = dst_base - dst_cap + 1;
  const double ratio = static_cast<double>(dst_cap_rows) / (src_base - src_cap + 1);

  std::vector<uint8_t> rows(src.begin() + top, src.begin() + bottom + 1);
  const int len = static_cast<int>(rows.size());
  int keep = len <= dst_cap_rows ? len : std::max(dst_cap_rows, static_cast<int>(std::lround(len * ratio)));
  keep = std::min(keep, height);
  auto distance = [](uint8_t a, uint8_t b) { return __builtin_popcount(static_cast<unsigned>(a ^ b)); };
  while (static_cast<int>(rows.size()) > keep) {
    size_t drop = 0;
    int best = 99;
    for (size_t i = 0; i < rows.size(); ++i) {
      int d = 99;
      if (i > 0) d = std::min(d, distance(rows[i], rows[i - 1]));
      if (i + 1 < rows.size()) d = std::min(d, distance(rows[i], rows[i + 1]));
      if (d < best) best = d, drop = i;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(drop));
  }

  const double centre = dst_base - (src_base - (top + bottom) / 2.0) * ratio;
  int first = static_cast<int>(std::lround(centre - (keep - 1) / 2.0));
  first = std::clamp(first, 0, height - keep);
  for (int i = 0; i < keep; ++i) out[static_cast<size_t>(first + i)] = rows[static_cast<size_t>(i)];
  return out;
}

// A code-page 865 font becomes CP437 by replacing its three differing codes. The console-data
// 8x8 and 8x14 fonts carry no Unicode table, so those glyphs are then derived from the 8x16 font.
std::vector<Glyph> cp437_from_cp865(const Font& f, const std::vector<Glyph>& font16, int height,
                                    const std::string& path) {
  require_height(f, height, path);
  if (f.glyphs.size() < 256) throw FontError(path + ": fewer than 256 glyphs");
  std::vector<Glyph> out(f.glyphs.begin(), f.glyphs.begin() + 256);
  for (int c : {0x9B, 0x9D, 0xAF}) {
    const Glyph* own = f.has_unicode ? glyph_for(f, cp437_to_unicode(static_cast<uint8_t>(c))) : nullptr;
    out[static_cast<size_t>(c)] =
        own ? *own : derive_glyph(font16[static_cast<size_t>(c)], font16['H'], out['H'], height);
  }
  return out;
}

void write_table(std::FILE* out, const char* name, const std::vector<Glyph>& glyphs, int height) {
  std::fprintf(out, "const uint8_t %s[256 * %d] = {\n", name, height);
  for (int c = 0; c < 256; ++c) {
    std::fprintf(out, "    ");
    for (int r = 0; r < height; ++r) std::fprintf(out, "0x%02X,", glyphs[static_cast<size_t>(c)][static_cast<size_t>(r)]);
    std::fprintf(out, "  // 0x%02X\n", c);
  }
  std::fprintf(out, "};\n\n");
}

void write_source(const std::string& path, const std::vector<Glyph>& f8, const std::vector<Glyph>& f14,
                  const std::vector<Glyph>& f16) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) throw FontError(path + ": cannot create");
  std::fprintf(out,
               "// Generated by psf2cpp from the console-data fonts. Do not edit.\n"
               "#include \"console/font.hpp\"\n\nnamespace tv {\n\n");
  write_table(out, "font_8x8", f8, 8);
  write_table(out, "font_8x14", f14, 14);
  write_table(out, "font_8x16", f16, 16);
  std::fprintf(out, "}  // namespace tv\n");
  const bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) {
    std::remove(path.c_str());
    throw FontError(path + ": write failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: psf2cpp FONT8x8.psf FONT8x14.psf FONT8x16.psf OUT.cpp\n");
    return 2;
  }
  try {
    const Font font16 = read_psf(argv[3]);
    require_height(font16, 16, argv[3]);
    std::vector<Glyph> f16 = cp437_by_unicode(font16, argv[3]);
    std::vector<Glyph> f8 = cp437_from_cp865(read_psf(argv[1]), f16, 8, argv[1]);
    std::vector<Glyph> f14 = cp437_from_cp865(read_psf(argv[2]), f16, 14, argv[2]);
    // Code 0 shows blank whatever the font draws there.
    f8[0].assign(8, 0);
    f14[0].assign(14, 0);
    f16[0].assign(16, 0);
    write_source(argv[4], f8, f14, f16);
  } catch (const FontError& e) {
    std::fprintf(stderr, "psf2cpp: %s\n", e.what());
    return 1;
  }
  return 0;
}
