// Any bytes as a sequential input file in memory: items, numbers and lines are read until the
// data end, and nothing but the program's own errors may come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto disk = std::make_shared<tv::MemoryFileSystem>();
  disk->clear();
  disk->write_file("/d/INPUT.DAT", std::string(reinterpret_cast<const char*>(data), size));
  tv::DosFiles files;
  files.use_file_system(disk);
  files.set_start_directory("/d");
  files.open("input.dat", tv::FileMode::input, 1);
  // Every read when not at the end takes at least one byte, so size + 1 rounds always suffice.
  for (size_t round = 0; round <= size && !files.at_end(1); ++round) {
    const uint8_t pick = data[round % size];
    try {
      switch (pick % 4) {
        case 0: files.read_line(1); break;
        case 1: files.read_number_item(1); break;
        case 2: files.skip_number_items(1, 1 + pick / 4); break;
        default: files.read_item(1); break;
      }
    } catch (const tv::BasicError& e) {
      // Only an item that is no number, or one out of range, may fail here.
      if (e.number != tv::err::overflow && e.number != tv::err::type_mismatch) std::abort();
    }
  }
  if (!files.at_end(1)) std::abort();
  if (files.skip_number_items(1, 5) != 0) std::abort();
  try {
    files.read_item(1);
    std::abort();
  } catch (const tv::BasicError& e) {
    if (e.number != tv::err::input_past_end) std::abort();
  }
  files.close(1);
  return 0;
}
