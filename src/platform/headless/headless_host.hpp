#pragma once
// The headless host: virtual time, a key script, screen dumps, and the shared devices.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/device_host.hpp"
#include "platform/key_script.hpp"
#include "platform/png_file.hpp"
#include "platform/screen_dump.hpp"
#include "platform/watchdog.hpp"

namespace tv {

class HeadlessHost : public DeviceHost {
 public:
  // The script of the options (a malformed one is refused here with ScriptError).
  explicit HeadlessHost(const HostOptions& options);
  // With a script already opened.
  HeadlessHost(const HostOptions& options, std::optional<KeyScriptReader> script);

  HostTime now() override;
  void wait(Console& con, uint32_t max_ticks) override;
  void poll(Console& con) override;
  void sleep(Console& con, double ticks) override;

  // NAME.txt, NAME.attr and NAME.png into the dump directory (nothing without one).
  void dump(const Console& con, const std::string& name);
  // The picture key (no name): numbered in the data directory; with a name, NAME.png and NAME.svg
  // into the dump directory.
  void picture(Console& con, const std::string& name);
  // The program ended itself: the final dumps.
  void finish(const Console& con);
  // Whether a dump could not be written.
  bool dumps_failed() const { return dumps_.failed(); }
  double elapsed_ticks() const { return elapsed_ticks_; }
  // Why the script ended the run with status 2 (a malformed token reached in a stream); empty
  // otherwise.
  const std::string& script_error() const { return script_error_; }

  // For a whole process only: past the timeout and a grace period without a call to the host, a
  // watchdog writes the final dumps and ends the process with status 3.
  void guard_with_watchdog(const Console& con);

 private:
  void check_timeout(Console& con);
  [[noreturn]] void end_run(const Console& con, int status);

  // The step at hand (none at the end of the script), and popping it.
  ScriptStep* step(Console& con);
  void pop() { step_.reset(); }

  std::optional<KeyScriptReader> script_;
  std::optional<ScriptStep> step_;  // taken from the script, not yet wholly used
  std::string script_error_;
  double start_seconds_ = 0;  // absolute seconds of the virtual clock's start
  static constexpr int polls_per_clock_check = 1024;
  int polls_since_clock_ = 0;
  double elapsed_ticks_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  ScreenDumps dumps_;
  std::unique_ptr<Watchdog> watchdog_;
};

}  // namespace tv
