#pragma once
// The tones a run sounded, counted from the host's sound log.
#include <algorithm>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv::test {

// Each tone of a sound log without its tick: "FREQUENCY_HZ DURATION_TICKS".
inline std::vector<std::string> tones_of(const std::string& log) {
  std::vector<std::string> out;
  for (size_t at = 0, end; at < log.size() && (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = log.substr(at, end - at);
    out.push_back(line.substr(line.find(' ') + 1));
  }
  return out;
}

struct ToneLog {
  TempDir dir;
  HostOptions options() const {
    HostOptions o;
    o.sound_log = (dir.path() / "sound.log").string();
    return o;
  }
  size_t count() const {
    const std::string log = dir.read("sound.log");
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
  }
};

}  // namespace tv::test
