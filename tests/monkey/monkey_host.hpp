#pragma once
// A headless host that types random keys: at every wait it looks at the screen, picks a key that
// screen knows more often than any other (menu letters, the keys a prompt names, text and
// numbers for a field), and keeps the last keys as a key script for the failure report. A wait
// that does not come in time, or a program that polls on and on without waiting, ends the run.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_host.hpp"
#include "platform/key_script.hpp"

namespace tv::test {

struct MonkeyKey {
  std::string token;  // as a key script writes it
  ScriptStep step;
};

struct MonkeyLimits {
  int keys = 8000;
  double stall_seconds = 20;  // longest time the program may go without waiting for a key
};

// What the program did to the monkey's run.
enum class MonkeyEnd { keys_used, stalled };

class MonkeyHost final : public HeadlessHost {
 public:
  MonkeyHost(const HostOptions& options, uint32_t seed, MonkeyLimits limits);
  ~MonkeyHost() override;

  void wait(Console& con, uint32_t max_ticks) override;
  void poll(Console& con) override;
  void sleep(Console& con, double ticks) override;
  bool printer_ready() override { return !printer_offline_; }
  PrinterResult printer_write(std::string_view bytes) override;

  int keys_typed() const { return keys_typed_; }
  bool stalled() const { return stalled_; }
  // The last keys typed, as a key script.
  std::string recent_keys() const;
  // How often each kind of screen was met.
  const std::map<std::string, int>& screens_seen() const { return screens_seen_; }
  // The text screens met, by the title on their top row.
  const std::map<std::string, int>& titles_seen() const { return titles_seen_; }

  // Called at a wait on a screen of rest (a menu), where no file is half dealt with.
  std::function<void()> at_rest;

  // The printer: offline, or failing once this many bytes have been taken.
  void set_printer(bool offline, std::optional<int64_t> fails_after) {
    printer_offline_ = offline;
    printer_budget_ = fails_after;
  }

 private:
  const MonkeyKey& choose(const Console& con);
  const MonkeyKey& any_key();
  const MonkeyKey& weighted(const std::vector<std::pair<const char*, int>>& keys);
  void note_title(const std::string& row);
  const MonkeyKey& key(const std::string& token);
  void plan_field_entry(const Console& con);
  void note_wait();
  void check_stall(Console& con);
  [[noreturn]] void stall(Console& con);

  std::mt19937 rng_;
  MonkeyLimits limits_;
  bool trace_ = false;  // TRACEVUE_MONKEY_TRACE: every key and the screen's top row on stderr
  int keys_typed_ = 0;
  int polls_ = 0;
  bool stalled_ = false;
  std::chrono::steady_clock::time_point last_wait_;
  std::deque<std::string> pending_;  // a field entry being typed
  std::deque<std::string> recent_;
  std::map<std::string, int> screens_seen_, titles_seen_;
  std::map<std::string, MonkeyKey> keys_;
  std::vector<std::string> all_tokens_;
  bool printer_offline_ = false;
  std::optional<int64_t> printer_budget_;
  int64_t printed_ = 0;

  // A loop that never reaches the host at all cannot be ended from inside: this thread ends the
  // process with the seed and the last keys on stderr.
  uint32_t seed_;
  std::atomic<int64_t> last_wait_ns_{0};
  std::atomic<bool> stop_{false};
  std::thread watchdog_;
};

}  // namespace tv::test
