// Any bytes as TRACEVUE.PAR and TRACEVUE.DSK in memory: reading them shows the notice or gives
// the values as they stand, which the program holds to usable ones where it uses them, and
// never crashes; a save writes them back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>

#include "program/usable_values.hpp"
#include "shell/settings_files.hpp"
#include "support/test_machine.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The save writes whole numbers in all their digits and single-precision values as their
// number text, to 7 digits.
bool same_number(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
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
  check(m.run([&] { tv::read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));

  const tv::Settings& s = m.p->settings;
  check(m.p->store.data_drive.size() <= 64);
  for (char c : m.p->store.data_drive) check(static_cast<unsigned char>(c) >= 32);
  // The values are read as they stand; where they are used they are held to what can be used.
  const float n = tv::usable_points_n(s.points_n);
  check(n >= 2 && n <= 16384);
  check(tv::usable_plot_offset(s.plot_offset) >= 0);
  // A scale of 0 in the file means auto-scale; the scale in memory is then 1, never 0.
  check(s.ordinate_scale != 0);
  check(s.auto_scale == 0 || s.ordinate_scale == 1);
  const float fraction = tv::usable_mark_fraction(s.mark_fraction);
  check(fraction >= 0 && fraction <= 1);
  const int headers = tv::usable_header_lines(s.header_lines);
  check(headers >= 0 && headers <= 2);
  const int length = tv::usable_record_length(s.record_length);
  check(length >= 4 && length <= 512);
  const int kind = tv::usable_window_kind(s.window_kind);
  check(kind >= 1 && kind <= 7);
  const int span = tv::usable_window_span(s.window_span);
  check(span >= 3 && span <= 5461 && span % 2 == 1);
  const int passes = tv::usable_window_passes(s.window_passes);
  check(passes >= 1 && passes <= 10);
  check(!s.spectral_scaling.empty() && !s.printer_type.empty());
  // Writing what was read and reading it back gives the same values.
  const tv::Settings before = s;
  // As the defaults routine does, an automatic scale is saved as 0.
  if (s.auto_scale == 1) m.p->settings.ordinate_scale = 0;
  check(m.run([&] { tv::write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  check(m.p->errors.file_error_flag == 0);
  check(m.run([&] { tv::read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  const tv::Settings& after = m.p->settings;
  for (const auto& [a, b] :
       {std::pair<double, double>{after.display_mode, before.display_mode}, {after.points_n, before.points_n},
        {after.plot_offset, before.plot_offset}, {after.absolute_values, before.absolute_values},
        {after.random_access_input, before.random_access_input},
        {after.ordinate_scale, before.ordinate_scale}, {after.mark_fraction, before.mark_fraction},
        {after.header_lines, before.header_lines}, {after.record_length, before.record_length},
        {after.window_kind, before.window_kind}, {after.window_span, before.window_span},
        {after.window_passes, before.window_passes}})
    check(same_number(a, b));
  check(after.spectral_scaling == before.spectral_scaling && after.printer_type == before.printer_type &&
        after.auto_scale == before.auto_scale);
  return 0;
}
