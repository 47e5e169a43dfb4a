#include "platform/device_host.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "console/civil_time.hpp"
#include "console/console.hpp"

namespace tv {

namespace {
// How long a printer that takes nothing (a pipe nobody reads) is waited for before it is a fault.
constexpr int printer_patience_ms = 2000;
}  // namespace

DeviceHost::DeviceHost(const HostOptions& options) : options_(options) {
  if (options_.markers_file.empty()) options_.markers_file = default_markers_file();
  if (options_.clock) clock_offset_ = absolute_seconds(*options_.clock) - absolute_seconds(Host::now());
  if (!options_.sound_log.empty()) {
    UniqueFd fd = open_without_waiting(options_.sound_log, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd) sound_log_.reset(::fdopen(fd.get(), "w"));
    if (sound_log_) {
      fd.release();
    } else {
      std::fprintf(stderr, "tracevue: no sound log: cannot write %s (%s)\n", options_.sound_log.c_str(),
                   std::strerror(errno));
    }
  }
}

DeviceHost::~DeviceHost() = default;

std::string error_report_line(int number, std::string_view message) {
  const auto first = message.find_first_not_of(' ');
  message.remove_prefix(first == std::string_view::npos ? message.size() : first);
  while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.remove_suffix(1);
  constexpr std::string_view own_name = "TRACEVUE ";
  if (message.substr(0, own_name.size()) == own_name) message.remove_prefix(own_name.size());
  return "tracevue: error " + std::to_string(number) + " (" + std::string(message) + ")";
}

void DeviceHost::error_shown(int number, std::string_view message, std::string_view detail) {
  ++error_reports_;
  std::string line = error_report_line(number, message);
  if (!detail.empty()) line += ": " + std::string(detail);
  std::fprintf(stderr, "%s\n", line.c_str());
}

HostTime DeviceHost::now() {
  if (clock_offset_ == 0) return Host::now();
  return civil_from_seconds(absolute_seconds(Host::now()) + clock_offset_);
}

uint32_t DeviceHost::log_tick() {
  return static_cast<uint32_t>(now().seconds * ticks_per_second) % ticks_per_day;
}

void DeviceHost::speaker(Console&, double hz) {
  if (!sound_log_) return;
  const double t = absolute_seconds(now());
  if (tone_hz_ > 0) {
    const double ticks = (t - tone_start_) * ticks_per_second;
    std::fprintf(sound_log_.get(), "%u %.0f %g\n", tone_tick_, tone_hz_, std::round(ticks * 100) / 100);
    std::fflush(sound_log_.get());
  }
  tone_hz_ = hz;
  tone_start_ = t;
  tone_tick_ = log_tick();
}

// Ready when the file opens for appending; a FIFO nobody reads does not open, so it is not ready.
bool DeviceHost::printer_ready() {
  if (options_.printer_offline) return false;
  if (!printer_) printer_ = open_without_waiting(options_.printer_file, O_WRONLY | O_APPEND | O_CREAT);
  return static_cast<bool>(printer_);
}

PrinterResult DeviceHost::printer_write(std::string_view bytes) {
  if (!printer_ready()) return PrinterResult::device_fault;
  const int e = write_all(printer_.get(), bytes.data(), bytes.size(), printer_patience_ms);
  if (e == 0) return PrinterResult::printed;
  printer_.reset();  // the next readiness test opens it afresh
  return e == ENOSPC || e == EDQUOT || e == EFBIG ? PrinterResult::out_of_paper : PrinterResult::device_fault;
}

std::array<uint8_t, 3> DeviceHost::read_markers() {
  std::array<uint8_t, 3> m{};
  UniqueFd fd = open_without_waiting(options_.markers_file, O_RDONLY);
  uint8_t b[3];
  if (fd && ::read(fd.get(), b, 3) == 3)
    for (size_t i = 0; i < 3; ++i) m[i] = b[i];
  return m;
}

// Written over in place, not emptied first: the program sets a marker at every graph, and a file
// truncated to nothing and written again is flushed to the disk at its close (ext4), which made
// the markers half the time of a scripted run.
void DeviceHost::write_markers(const std::array<uint8_t, 3>& m) {
  UniqueFd fd = open_without_waiting(options_.markers_file, O_WRONLY | O_CREAT);
  if (fd && write_all(fd.get(), reinterpret_cast<const char*>(m.data()), m.size(), 100) == 0) {
    [[maybe_unused]] const int r = ::ftruncate(fd.get(), static_cast<off_t>(m.size()));  // a FIFO cannot be
  }
}

}  // namespace tv
