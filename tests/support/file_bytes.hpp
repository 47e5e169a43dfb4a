#pragma once
// The bytes of the sample series the program ships or of any file, a series file made for a
// test, and the CR LF lines of a file the program wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

inline std::string file_bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string example_bytes(const std::string& name) {
  return file_bytes_of(std::filesystem::path(TRACEVUE_SOURCE_DIR) / "examples" / name);
}

// A series file of a header line and 600 values, value(i) for i = 0 .. 599, four places each.
inline std::string series_text(const std::string& title, double (*value)(int)) {
  std::string out = title + "\r\n";
  char line[32];
  for (int i = 0; i < 600; ++i) {
    std::snprintf(line, sizeof line, "%.4f\r\n", value(i));
    out += line;
  }
  return out;
}

// The lines without their line ends; a last line without CR LF fails the test.
inline std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(bytes.substr(at, end - at));
  EXPECT_EQ(at, bytes.size()) << "every line ends with CR LF";
  return lines;
}

}  // namespace tv::test
