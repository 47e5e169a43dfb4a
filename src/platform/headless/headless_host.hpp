#pragma once
// The headless host: virtual time, a key script, screen dumps, and the shared devices.
#include <chrono>
#include <deque>
#include <string>

#include "platform/device_host.hpp"
#include "platform/key_script.hpp"

namespace tv {

class HeadlessHost : public DeviceHost {
 public:
  explicit HeadlessHost(const HostOptions& options);

  HostTime now() override;
  void wait(Console& con, uint32_t max_ticks) override;
  void poll(Console& con) override;
  void sleep(Console& con, double ticks) override;

  // NAME.txt, NAME.attr and NAME.png into the dump directory (nothing without one).
  void dump(const Console& con, const std::string& name);
  double elapsed_ticks() const { return elapsed_ticks_; }

 private:
  void check_timeout(Console& con);

  std::deque<ScriptStep> steps_;
  double start_seconds_ = 0;  // absolute seconds of the virtual clock's start
  double elapsed_ticks_ = 0;
  std::chrono::steady_clock::time_point deadline_;
};

// An 8-bit indexed PNG of palette indices; false when it cannot be written.
bool write_indexed_png(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                       const std::array<uint32_t, 16>& palette);

// Reads back an 8-bit indexed PNG; false when the file is not one.
bool read_indexed_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& indices,
                      std::array<uint32_t, 16>& palette);

}  // namespace tv
