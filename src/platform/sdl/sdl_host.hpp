#pragma once
// The window host: the virtual PC's screen in an SDL2 window at 4:3, its keyboard, its speaker.
// Printer, markers, adapter code, clock and sound log come from a base host when one is given.
#include <memory>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "platform/key_script.hpp"
#include "platform/sharp_scale.hpp"

namespace tv {

struct SdlHostOptions {
  std::string title = "TRACEVUE";
  int scale = 2;  // initial window: 640 x 480 times this, smaller if the display is
  // Keys typed before the keyboard: one per wait, as the headless host delivers them.
  std::vector<ScriptStep> script;
  // Where {Snap NAME} and the end write their dumps (none when empty): the headless host's three
  // files and NAME.window.png, the window's own pixels read back.
  std::string dump_dir;
  bool fullscreen = false;  // at the start; Alt+Enter switches either way
};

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

  // The dumps of the screen now shown, with the window's pixels as NAME.window.png.
  void dump(const Console& con, const std::string& name);
  // Whether a dump could not be written.
  bool dumps_failed() const;

  HostTime now() override;
  void wait(Console& con, uint32_t max_ticks) override;
  void wait_until(Console& con, double until) override;
  void poll(Console& con) override;
  void flushed(Console& con) override;
  void sleep(Console& con, double ticks) override;
  void speaker(Console& con, double hz) override;

  bool printer_ready() override;
  PrinterResult printer_write(std::string_view bytes) override;
  std::array<uint8_t, 3> read_markers() override;
  void write_markers(const std::array<uint8_t, 3>& m) override;
  int adapter_code() override;
  void error_shown(int number, std::string_view message, std::string_view detail = {}) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Host* base_;
};

}  // namespace tv
