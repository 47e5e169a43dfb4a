#pragma once
// The window host: the virtual PC's screen in an SDL2 window at 4:3, its keyboard, its speaker.
// Printer, markers, adapter code, clock and sound log come from a base host when one is given.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_script.hpp"
#include "console/host.hpp"

namespace tv {

struct SdlHostOptions {
  std::string title = "TRACEVUE";
  int scale = 2;  // initial window: 640 x 480 times this, smaller if the display is
  // Keys typed before the keyboard: one per wait, as the headless host delivers them.
  std::vector<ScriptStep> script;
  // Called at each {Snap NAME} of the script.
  std::function<void(const Console&, const std::string&)> snap;
};

// Where a 4:3 picture goes in an output of w x h pixels: the largest whole multiple of 640 x 480
// centred, or the largest 4:3 area when not even 640 x 480 fits.
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};
ViewRect letterbox(int out_w, int out_h);

class SdlHost : public Host {
 public:
  // base: the devices both hosts share (not owned; may be null).
  explicit SdlHost(Host* base, SdlHostOptions options = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window; false when there is no display, with the reason in error().
  bool open_window();
  const std::string& error() const;

  HostTime now() override;
  void wait(Console& con, uint32_t max_ticks) override;
  void poll(Console& con) override;
  void flushed(Console& con) override;
  void sleep(Console& con, double ticks) override;
  void speaker(Console& con, double hz) override;

  bool printer_ready() override;
  void printer_write(std::string_view bytes) override;
  std::array<uint8_t, 3> read_markers() override;
  void write_markers(const std::array<uint8_t, 3>& m) override;
  int adapter_code() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Host* base_;
};

}  // namespace tv
