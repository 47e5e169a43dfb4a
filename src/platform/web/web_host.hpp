#pragma once
// The page host: the virtual PC's screen in a canvas at 4:3, the page's keys, Web Audio for the
// speaker; printer and markers are files in the browser's storage (through DeviceHost).
// Waiting suspends the program (Asyncify) so the page stays responsive and idle.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_host.hpp"
#include "platform/pc_keys.hpp"
#include "platform/shown_frame.hpp"

namespace tv {

struct WebHostOptions {
  // Time moves only while the program waits, as in the headless host (one tick a key), and the
  // canvas shows the dumps' phases: blinking cells shown, cursor hidden. For comparing the page
  // with the headless dumps.
  bool virtual_time = false;
};

enum class KeyTaken { no = 0, taken = 1, picture = 2 };

class WebHost : public DeviceHost {
 public:
  WebHost(const HostOptions& options, WebHostOptions web);

  HostTime now() override;
  void wait(Console& con, uint32_t max_ticks) override;
  void wait_until(Console& con, double until) override;
  void poll(Console& con) override;
  void sleep(Console& con, double ticks) override;
  void speaker(Console& con, double hz) override;

  // A key event of the page: whether the program takes it (the page then keeps it from the
  // browser), or it is the picture key, which the page answers itself.
  KeyTaken key_down(Console& con, std::string_view code, std::string_view key, KeyModifiers m, bool repeat);
  // The canvas's size in pixels changed.
  void resize(int w, int h);
  // The program has ended: the canvas shows the screen as it left it.
  void show_last_frame(const Console& con);

 private:
  void refresh(const Console& con);
  double next_wakeup_ms(const Console& con, double now) const;
  // Sleeps until a key, or the page's clock reaches deadline_ms (< 0: no deadline).
  void wait_for_key(Console& con, double deadline_ms);

  WebHostOptions web_;
  double start_seconds_ = 0;  // absolute seconds at epoch_ms_, a whole second in real time
  double elapsed_ticks_ = 0;  // virtual time
  // The page's clock at the start. The program's clock, the blink and the cursor all count from
  // it, so a second of the clock begins on a blink edge and one wake-up serves both.
  double epoch_ms_ = 0;
  int polls_ = 0;
  double last_yield_ms_ = 0, last_present_ms_ = 0;
  double keys_typed_ = 0;

  int canvas_w_ = 1280, canvas_h_ = 960;
  ShownFrame shown_;
  bool dirty_ = true;
  std::vector<uint32_t> rgba_;  // the canvas's pixels
};

}  // namespace tv
