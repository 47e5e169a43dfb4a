// Any bytes as TRACEVUE.PAR and TRACEVUE.DSK: reading them shows the notice or gives values the
// program can use, and never crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "platform/headless/headless_host.hpp"
#include "program/program.hpp"
#include "shell/settings_files.hpp"

namespace {

const std::filesystem::path& work_dir() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "tracevue-fuzz-XXXXXX").string();
    if (!mkdtemp(t.data())) std::abort();
    return std::filesystem::path(t);
  }();
  return dir;
}

void write_file(const std::filesystem::path& p, const uint8_t* data, size_t size) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
}

bool power_of_two_points(float n) {
  for (int k = 2; k <= 13; ++k)
    if (n == static_cast<float>(1 << k)) return true;
  return false;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = work_dir();
  // The first byte chooses which files the rest becomes, so both readers see every input.
  const int which = size > 0 ? data[0] % 3 : 0;
  const uint8_t* body = size > 0 ? data + 1 : data;
  const size_t body_size = size > 0 ? size - 1 : 0;
  std::error_code ec;
  std::filesystem::remove(dir / "TRACEVUE.PAR", ec);
  std::filesystem::remove(dir / "TRACEVUE.DSK", ec);
  if (which != 1) write_file(dir / "TRACEVUE.PAR", body, body_size);
  if (which != 0) write_file(dir / "TRACEVUE.DSK", body, body_size);

  tv::HostOptions options;
  options.headless = true;
  options.script = "{Enter}{Enter}{Enter}{Enter}";
  options.markers_file = (dir / "markers").string();
  options.printer_file = (dir / "TRACEVUE.PRN").string();
  options.clock = tv::HostTime{1988, 5, 1, 36000};
  tv::HeadlessHost host(options);
  tv::Console con(host);
  con.files().set_start_directory(dir);
  tv::Program p(con);
  try {
    tv::read_settings_files(p);
  } catch (const tv::HostExit&) {
    std::abort();  // the two notices take one key each; the script has more
  }

  const tv::Settings& s = p.settings;
  check(p.store.data_drive.size() <= 64);
  for (char c : p.store.data_drive) check(static_cast<unsigned char>(c) >= 32);
  check(s.display_mode >= 0 && s.display_mode <= 3);
  check(power_of_two_points(s.points_n));
  check(s.plot_offset >= 0 && s.plot_offset <= 99000);
  // A scale of 0 in the file means auto-scale; the scale in memory is then 1, never 0.
  check(s.ordinate_scale > 0 && s.ordinate_scale <= 1000);
  check(s.auto_scale == 0 || s.ordinate_scale == 1);
  check(s.absolute_values == 0 || s.absolute_values == 1);
  check(s.mark_fraction >= 0 && s.mark_fraction <= 1);
  check(s.random_access_input == 0 || s.random_access_input == 1);
  check(s.header_lines >= 0 && s.header_lines <= 2);
  check(s.record_length >= 4 && s.record_length <= 512);
  check(s.window_kind >= 1 && s.window_kind <= 7);
  check(s.window_span >= 3 && s.window_span <= 100);
  check(s.window_passes >= 1 && s.window_passes <= 10);
  check(s.spectral_scaling == "BMD" || s.spectral_scaling == "SPS");
  check(s.printer_type == "EPS" || s.printer_type == "HPL" || s.printer_type == "IBM");
  return 0;
}
