// Any bytes as a series file in memory, read the way a drawing reads it, in either format:
// the points read stay within the window and only the program's error numbers come out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Byte 0: the format, the header lines and N; byte 1: the offset; byte 2: the record length.
  tv::Settings settings;
  const bool random_access = data[0] & 1;
  settings.random_access_input = random_access ? 1 : 0;
  settings.header_lines = (data[0] >> 1) % 3;
  const int n = 4 << ((data[0] >> 3) % 8);  // 4 .. 512
  settings.points_n = static_cast<float>(n);
  const int32_t offset = data[1] % 64;
  settings.plot_offset = offset;
  const int record_length = 4 + data[2] % 509;  // 4 .. 512
  settings.record_length = record_length;

  static const auto disk = std::make_shared<tv::MemoryFileSystem>();
  disk->clear();
  disk->write_file("/d/S.DAT", std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  tv::DosFiles files;
  files.use_file_system(disk);
  files.set_start_directory("/d");
  tv::SeriesStore s;
  tv::test::prepare_store(s, 1, n);
  s.file_names(1) = "s.dat";
  try {
    const tv::ReadOutcome r = tv::read_series_points(files, tv::series_format(settings, s.data_drive), s, 1);
    check(r != tv::ReadOutcome::stopped);
    check(s.points_read(1) >= 0 && s.points_read(1) <= n);
    if (random_access)
      check(s.points_read(1) ==
            std::min<int64_t>(n, std::max<int64_t>(0, static_cast<int64_t>(size - 3) / record_length - offset)));
  } catch (const tv::BasicError& e) {
    // Overflow, no number, or header lines past the end of the data.
    check(e.number == tv::err::overflow || e.number == tv::err::type_mismatch || e.number == tv::err::input_past_end);
  }
  check(!files.is_open(tv::series_channel));
  return 0;
}
