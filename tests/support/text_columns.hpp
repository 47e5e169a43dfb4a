#pragma once
// A line of a results file or a screen row as the program lays it out.
#include <initializer_list>
#include <string>
#include <utility>

namespace tv::test {

// A line with each text starting at its column (1-based), blanks between.
inline std::string columns(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line;
  for (const auto& [col, text] : texts) {
    line.resize(static_cast<size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

}  // namespace tv::test
