#pragma once
// A store whose data drive B: holds the test's series files, dimensioned for one reading of N
// points, and the files' bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv::test {

inline void prepare_store(SeriesStore& s, int files, int n) {
  s.data_drive = "B:";
  s.file_count = files;
  for (Array1<std::string>* a : {&s.file_names, &s.title_line_1, &s.title_line_2}) a->dim(1, 10);
  for (Array1<int>* a : {&s.points_read, &s.more_points, &s.label_row, &s.baseline_y}) a->dim(1, 10);
  s.series_values.dim(1, files, 1, n);
}

inline void prepare_store(Program& p, int files, int n) {
  prepare_store(p.store, files, n);
  p.settings.points_n = static_cast<float>(n);
}

// Records of `length` bytes whose first four hold the values, the rest filled with 0xEE.
inline std::string records(const std::vector<float>& values, int length) {
  std::string out;
  for (float v : values) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    std::string r(static_cast<size_t>(length), '\xEE');
    for (int b = 0; b < 4; ++b) r[static_cast<size_t>(b)] = static_cast<char>((bits >> (8 * b)) & 0xFF);
    out += r;
  }
  return out;
}

// "1\r\n2\r\n..." for the values first..last.
inline std::string ascii_values(int first, int last) {
  std::string out;
  for (int v = first; v <= last; ++v) out += std::to_string(v) + "\r\n";
  return out;
}

}  // namespace tv::test
