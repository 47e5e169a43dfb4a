#pragma once
// The bytes of the sample series the program ships, and the CR LF lines of a file it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

inline std::string example_bytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(TRACEVUE_SOURCE_DIR) / "examples" / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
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
