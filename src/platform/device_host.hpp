#pragma once
// The devices both hosts share: printer file, resident markers file, adapter code, the clock
// (shifted to --clock), and the sound log.
#include <cstdio>
#include <memory>
#include <string>

#include "console/host.hpp"
#include "platform/host_options.hpp"
#include "platform/unique_fd.hpp"

namespace tv {

class DeviceHost : public Host {
 public:
  explicit DeviceHost(const HostOptions& options);
  ~DeviceHost() override;

  HostTime now() override;
  void speaker(Console& con, double hz) override;
  bool printer_ready() override;
  PrinterResult printer_write(std::string_view bytes) override;
  std::array<uint8_t, 3> read_markers() override;
  void write_markers(const std::array<uint8_t, 3>& m) override;
  int adapter_code() override { return options_.adapter_code; }
  // One line on stderr for each report, so that a script sees what the screen showed.
  void error_shown(int number, std::string_view message, std::string_view detail = {}) override;
  int error_reports() const { return error_reports_; }

 protected:
  // The tick counter the sound log stamps its lines with.
  uint32_t log_tick();
  HostOptions options_;
  double clock_offset_ = 0;  // seconds added to the real clock

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { if (f) std::fclose(f); }
  };
  UniqueFd printer_;
  std::unique_ptr<std::FILE, FileCloser> sound_log_;
  double tone_hz_ = 0, tone_start_ = 0;
  uint32_t tone_tick_ = 0;
  int error_reports_ = 0;
};

// "tracevue: error 61 (Disk Full)": the number and the message as the report shows it, without
// its padding, the program's name and the full stop.
std::string error_report_line(int number, std::string_view message);

}  // namespace tv
