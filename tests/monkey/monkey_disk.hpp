#pragma once
// The disk a monkey run works on: series files of every kind on the data drive, settings files
// in the start directory (a different TRACEVUE.PAR for each seed, now and then a broken one),
// and the faults a seed may switch on.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "console/file_system_memory.hpp"

namespace tv::test {

inline constexpr const char* monkey_start = "/tracevue";
inline constexpr const char* monkey_data = "/data";     // drive B
inline constexpr const char* monkey_second = "/second";  // drive D

// Series files: ASCII with 0, 1 and 2 header lines, LF lines and a final Ctrl-Z, random access
// with records of 4, 8, 12 and 512 bytes, .GEN files, a binary file, an empty one, one with
// items that are no numbers, one with huge values, a long name and a subdirectory.
void write_series_files(MemoryFileSystem& fs);

struct MonkeyFaults {
  std::optional<int64_t> disk_fills_after;  // bytes
  bool fail_close = false;
  bool printer_offline = false;
  std::optional<int64_t> printer_fails_after;  // bytes
};

// The settings files and faults of one seed: the display mode and adapter cycle with the seed.
struct MonkeySetup {
  std::string par;
  std::optional<std::string> dsk;  // none: no TRACEVUE.DSK
  int adapter_code = 144;
  MonkeyFaults faults;
  std::string describe() const;
};
MonkeySetup monkey_setup(uint32_t seed);

}  // namespace tv::test
