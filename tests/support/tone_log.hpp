#pragma once
// The tones a run sounded, counted from the host's sound log.
#include <algorithm>
#include <string>

#include "support/test_machine.hpp"

namespace tv::test {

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
