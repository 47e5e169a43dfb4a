// Any bytes as TRACEVUE.PAR and TRACEVUE.DSK in memory: reading them shows the notice or gives
// values the program can use, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/settings_files.hpp"
#include "support/test_machine.hpp"

namespace {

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
  // The first byte chooses which files the rest becomes, so both readers see every input.
  const int which = size > 0 ? data[0] % 3 : 0;
  const std::string body = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  // The two notices take one key each; the script has more.
  tv::test::TestMachine m(tv::test::InMemory{}, "{Enter}{Enter}{Enter}{Enter}");
  const std::string start = tv::test::TestMachine::memory_start;
  if (which != 1) m.memory->write_file(start + "/TRACEVUE.PAR", body);
  if (which != 0) m.memory->write_file(start + "/TRACEVUE.DSK", body);
  check(m.run([&] { tv::read_settings_files(*m.p); }));

  const tv::Settings& s = m.p->settings;
  check(m.p->store.data_drive.size() <= 64);
  for (char c : m.p->store.data_drive) check(static_cast<unsigned char>(c) >= 32);
  // Any mode the file holds is kept for the adapter check to lower.
  check(s.display_mode >= 0);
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
  // Writing what was read and reading it back gives the same values.
  const tv::Settings before = s;
  check(m.run([&] { tv::write_parameter_file(*m.p); }));
  check(m.p->errors.file_error_flag == 0);
  check(m.run([&] { tv::read_settings_files(*m.p); }));
  check(m.p->settings.display_mode == before.display_mode && m.p->settings.points_n == before.points_n &&
        m.p->settings.printer_type == before.printer_type && m.p->settings.auto_scale == before.auto_scale);
  return 0;
}
