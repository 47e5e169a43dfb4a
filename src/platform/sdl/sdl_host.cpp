#include "platform/sdl/sdl_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "console/civil_time.hpp"
#include "console/console.hpp"
#include "platform/png_file.hpp"
#include "platform/screen_dump.hpp"
#include "platform/shown_frame.hpp"
#include "platform/sdl/sdl_keys.hpp"
#include "platform/sdl/sdl_speaker.hpp"

namespace tv {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto blink_half_period = std::chrono::milliseconds(250);   // blinking cells at 2 Hz
constexpr auto cursor_half_period = std::chrono::milliseconds(125);
constexpr auto frame_interval = std::chrono::microseconds(16667);    // while the program works
constexpr auto pump_interval = std::chrono::milliseconds(2);         // stop checks can be very frequent
constexpr auto clock_margin = std::chrono::milliseconds(2);          // a wake for a new second falls past it
constexpr size_t type_ahead_keys = 15;                               // the PC's key buffer
constexpr int view_w = 640, view_h = 480;

Clock::duration ticks_duration(double ticks) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ticks / ticks_per_second));
}

struct SdlLibrary {
  ~SdlLibrary() { SDL_Quit(); }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

}  // namespace

struct SdlHost::Impl {
  SdlLibrary library;  // first member: SDL shuts down after everything below is gone
  SdlHostOptions options;
  std::deque<ScriptStep> script;
  Clock::time_point script_pause_until{};
  std::string error;
  SdlSpeaker speaker;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture;
  int texture_w = 0, texture_h = 0;  // the 4:3 area's size
  int windowed_w = view_w, windowed_h = view_h;  // the window's size out of full screen

  // What the window shows now.
  // Blink edges fall on the clock's seconds (see open_window): one wake draws both.
  Clock::time_point epoch = Clock::now();
  ShownFrame shown;
  bool dirty = true;  // the window needs drawing whatever the screen holds
  Clock::time_point last_present{}, last_pump{};

  ScreenDumps dumps;

  explicit Impl(SdlHostOptions o)
      : options(std::move(o)), script(options.script.begin(), options.script.end()), dumps(options.dump_dir) {}

  bool phase(Clock::time_point t, Clock::duration half) const { return (t - epoch) / half % 2 == 0; }
  Clock::time_point next_flip(Clock::time_point t, Clock::duration half) const {
    return epoch + ((t - epoch) / half + 1) * half;
  }

  Clock::time_point next_wakeup(const Console& con, Clock::time_point now) const {
    auto t = Clock::time_point::max();
    if (!script.empty() && script_pause_until > now) t = script_pause_until;
    if (con.cursor_visible()) t = std::min(t, next_flip(now, cursor_half_period));
    if (has_blinking_cells(con)) t = std::min(t, next_flip(now, blink_half_period));
    return t;
  }

  // Alt+Enter is the window's own key: no screen of the program reads it (the PC gives it as
  // plain Enter, which every screen has without Alt).
  void toggle_fullscreen() {
    SDL_Window* w = window.get();
    if ((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) == 0) {
      SDL_GetWindowSize(w, &windowed_w, &windowed_h);
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(w, 0);
      // Without a window manager nothing gives the window its old size back.
      SDL_SetWindowSize(w, windowed_w, windowed_h);
    }
    dirty = true;
  }

  void key_down(Console& con, const SDL_KeyboardEvent& e) {
    const bool enter = e.keysym.scancode == SDL_SCANCODE_RETURN || e.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    if (enter && (e.keysym.mod & KMOD_ALT) != 0) {
      if (!e.repeat) toggle_fullscreen();
      return;
    }
    // F12 is the window's picture key: no screen reads it (the program's keyboard ends at F10).
    if (e.keysym.scancode == SDL_SCANCODE_F12 && (e.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_SHIFT)) == 0) {
      if (!e.repeat) dumps.picture(con, "");
      return;
    }
    const PcKey k = translate_sdl_key(e.keysym.sym, e.keysym.scancode, e.keysym.mod, con.keyboard_flags());
    if (k.toggle) {
      if (!e.repeat) con.set_keyboard_flags(con.keyboard_flags() ^ k.toggle);
      return;
    }
    if (k.key.empty() || con.keyboard().size() >= type_ahead_keys) return;
    if (k.extended()) {
      con.keyboard().type_scan(static_cast<uint8_t>(k.key[1]));
    } else {
      con.keyboard().push(k.key);
    }
  }

  void handle(Console& con, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        throw HostExit{0};
      case SDL_WINDOWEVENT:
        dirty = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        texture.reset();
        dirty = true;
        break;
      case SDL_KEYDOWN:
        key_down(con, e.key);
        break;
      default:
        break;
    }
  }

  void pump(Console& con) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(con, e);
    last_pump = Clock::now();
  }

  // Sleeps until an event arrives or until the given time, and handles the event.
  void wait_event(Console& con, Clock::time_point until) {
    SDL_Event e;
    int got = 0;
    if (until == Clock::time_point::max()) {
      got = SDL_WaitEvent(&e);
    } else {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
    }
    if (got) handle(con, e);
  }

  // Sleeps until a key is waiting or the time deadline() gives has come, drawing what changes
  // meanwhile (blink and cursor edges, window events).
  template <class Deadline>
  void wait_for_key(Console& con, Deadline deadline) {
    for (;;) {
      refresh(con, false);
      pump(con);
      if (!con.keyboard().empty() || script_key(con)) return;
      const auto now = Clock::now();
      const auto end = deadline();
      if (now >= end) return;
      wait_event(con, std::min(end, next_wakeup(con, now)));
    }
  }

  // The next scripted key, if the script has one due; snaps and pauses on the way are taken.
  bool script_key(Console& con) {
    using Kind = ScriptStep::Kind;
    while (!script.empty() && Clock::now() >= script_pause_until) {
      const ScriptStep s = script.front();
      script.pop_front();
      switch (s.kind) {
        case Kind::snap:
          dump(con, s.name);
          break;
        case Kind::picture:
          dumps.picture(con, s.name);
          break;
        case Kind::wait:
          script_pause_until = Clock::now() + ticks_duration(s.value);
          break;
        default:
          type_script_key(con.keyboard(), s);
          return true;
      }
    }
    return false;
  }

  bool busy_key(Console& con) {
    if (script.empty() || script.front().kind != ScriptStep::Kind::busy || Clock::now() < script_pause_until)
      return false;
    return script_key(con);
  }

  // Draws the screen when it or a blink phase changed; limited: not more often than the frame rate.
  void refresh(const Console& con, bool limited) {
    const auto now = Clock::now();
    if (limited && now - last_present < frame_interval) return;
    const bool blink = phase(now, blink_half_period), cursor = phase(now, cursor_half_period);
    if (!shown.update(con, blink, cursor, dirty)) return;
    present();
    SDL_RenderPresent(renderer.get());
    dirty = false;
    last_present = now;
  }

  // The frame scaled into the window's 4:3 area: the texture is the area's own size, so the
  // renderer only copies it and the window shows exactly what sharp_scale made.
  void present() {
    SDL_Renderer* r = renderer.get();
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    const ViewRect v = letterbox(out_w, out_h);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    if (v.w > 0 && v.h > 0) {
      // Only the bars beside or below the picture are cleared; the picture covers the rest.
      const SDL_Rect bars[] = {{0, 0, v.x, out_h}, {v.x + v.w, 0, out_w - v.x - v.w, out_h},
                               {0, 0, out_w, v.y}, {0, v.y + v.h, out_w, out_h - v.y - v.h}};
      for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r, &b);
    } else {
      SDL_RenderClear(r);
    }
    if (v.w > 0 && v.h > 0 && (!texture || v.w != texture_w || v.h != texture_h)) {
      // 0xRRGGBB as sharp_scale makes it, the format of the usual window: copied, not converted.
      texture.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, v.w, v.h));
      texture_w = v.w;
      texture_h = v.h;
    }
    if (texture && v.w > 0 && v.h > 0) {
      // Only the lines that changed go to the texture: a blink or the clock is a few lines.
      const std::vector<uint32_t>& frame = shown.scaled(v.w, v.h);
      const LineSpan lines = shown.scaled_lines();
      if (lines.top < lines.bottom) {
        const SDL_Rect changed{0, lines.top, v.w, lines.bottom - lines.top};
        SDL_UpdateTexture(texture.get(), &changed, frame.data() + static_cast<size_t>(lines.top) * static_cast<size_t>(v.w),
                          v.w * 4);
      }
      const SDL_Rect dst{v.x, v.y, v.w, v.h};
      SDL_RenderCopy(r, texture.get(), nullptr, &dst);
    }
  }

  // The 4:3 area as the renderer holds it, read back; empty when it cannot be read.
  std::vector<uint32_t> read_back(int& w, int& h) {
    std::vector<uint32_t> px;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &out_w, &out_h);
    const ViewRect v = letterbox(out_w, out_h);
    w = v.w;
    h = v.h;
    if (v.w <= 0 || v.h <= 0) return px;
    px.resize(static_cast<size_t>(v.w) * static_cast<size_t>(v.h));
    const SDL_Rect area{v.x, v.y, v.w, v.h};
    if (SDL_RenderReadPixels(renderer.get(), &area, SDL_PIXELFORMAT_ARGB8888, px.data(), v.w * 4) != 0) px.clear();
    return px;
  }

  // The headless dumps, and the window's pixels of the same screen: drawn with the dumps' phases
  // (blinking cells shown, cursor hidden) and read back before they are shown.
  void dump(const Console& con, const std::string& name) {
    if (options.dump_dir.empty()) return;
    dumps.write(con, name);
    if (!renderer) return;
    shown.update(con, true, false, true);
    present();
    int rw = 0, rh = 0;
    std::vector<uint32_t> px = read_back(rw, rh);
    SDL_RenderPresent(renderer.get());
    dirty = true;  // the next refresh draws the phases of the moment again
    const std::string path = options.dump_dir + "/" + name + ".window.png";
    if (px.empty() || !write_rgb_png(path, rw, rh, px))
      std::fprintf(stderr, "tracevue: cannot write %s: %s\n", path.c_str(), px.empty() ? SDL_GetError() : "write failed");
  }
};

SdlHost::SdlHost(Host* base, SdlHostOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))), base_(base) {}

SdlHost::~SdlHost() = default;

const std::string& SdlHost::error() const { return impl_->error; }

void SdlHost::dump(const Console& con, const std::string& name) { impl_->dump(con, name); }

bool SdlHost::dumps_failed() const { return impl_->dumps.failed(); }

bool SdlHost::open_window() {
  Impl& m = *impl_;
  if (m.window) return true;
  // sharp_scale makes the picture at the window's size; the renderer only copies it.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!std::getenv("SDL_RENDER_DRIVER")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    m.error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees would
  // wait for keys forever. They stay available when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m.error = "no display";
    return false;
  }
  int scale = std::max(1, m.options.scale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while (scale > 1 && (view_w * scale > usable.w || view_h * scale > usable.h)) --scale;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (m.options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  m.windowed_w = view_w * scale;
  m.windowed_h = view_h * scale;
  m.window.reset(SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  m.windowed_w, m.windowed_h, flags));
  if (m.window) {
    // A few small frames a second: the software renderer draws them for less than a GPU context
    // costs to keep (and far less than a GL emulated on the CPU). SDL_RENDER_DRIVER can still choose.
    const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
    m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, chosen ? 0 : SDL_RENDERER_SOFTWARE));
    if (!m.renderer) m.renderer.reset(SDL_CreateRenderer(m.window.get(), -1, 0));
  }
  if (!m.renderer) {
    m.error = std::string("cannot open the window: ") + SDL_GetError();
    m.window.reset();
    return false;
  }
  SDL_SetWindowMinimumSize(m.window.get(), view_w / 2, view_h / 2);
  const double into_second = absolute_seconds(now());
  m.epoch = Clock::now() + clock_margin +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::ceil(into_second) - into_second));
  // Keys are read as key presses; text input would only bring up input methods.
  SDL_StopTextInput();
  SDL_SetRenderDrawColor(m.renderer.get(), 0, 0, 0, 255);
  SDL_RenderClear(m.renderer.get());
  SDL_RenderPresent(m.renderer.get());
  return true;
}

HostTime SdlHost::now() { return base_ ? base_->now() : Host::now(); }

void SdlHost::wait(Console& con, uint32_t max_ticks) {
  Impl& m = *impl_;
  if (!m.window) return Host::wait(con, max_ticks);
  if (max_ticks == 0) return m.wait_for_key(con, [] { return Clock::time_point::max(); });
  const auto deadline = Clock::now() + ticks_duration(max_ticks);
  m.wait_for_key(con, [&] { return deadline; });
}

void SdlHost::wait_until(Console& con, double until) {
  Impl& m = *impl_;
  if (!m.window) return Host::wait_until(con, until);
  // The program's clock (now()) is not the steady clock the window sleeps on: the time left is
  // asked anew at each wake, and the wake falls just past the second, never just before it.
  m.wait_for_key(con, [&]() -> Clock::time_point {
    // A clock set back on the way must not hold the menu clock still: a second at most.
    const double left = std::min(until - absolute_seconds(now()), 1.0);
    if (left <= 0) return Clock::time_point::min();
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(left)) +
           clock_margin;
  });
}

void SdlHost::poll(Console& con) {
  Impl& m = *impl_;
  if (!m.window || m.busy_key(con)) return;
  if (Clock::now() - m.last_pump >= pump_interval) m.pump(con);
  m.refresh(con, true);
}

void SdlHost::flushed(Console& con) {
  Impl& m = *impl_;
  if (!m.window) return;
  // Keys already pressed but not yet fetched from the window system go too.
  m.pump(con);
  con.keyboard().clear();
}

void SdlHost::sleep(Console& con, double ticks) {
  Impl& m = *impl_;
  if (!m.window) return Host::sleep(con, ticks);
  const auto end = Clock::now() + ticks_duration(ticks);
  for (;;) {
    m.refresh(con, false);
    m.pump(con);
    const auto now = Clock::now();
    if (now >= end) return;
    m.wait_event(con, std::min(end, m.next_wakeup(con, now)));
  }
}

void SdlHost::speaker(Console& con, double hz) {
  if (base_) base_->speaker(con, hz);
  impl_->speaker.set(hz);
}

bool SdlHost::printer_ready() { return base_ ? base_->printer_ready() : Host::printer_ready(); }
PrinterResult SdlHost::printer_write(std::string_view bytes) {
  return base_ ? base_->printer_write(bytes) : Host::printer_write(bytes);
}
std::array<uint8_t, 3> SdlHost::read_markers() { return base_ ? base_->read_markers() : Host::read_markers(); }
void SdlHost::write_markers(const std::array<uint8_t, 3>& m) {
  if (base_) {
    base_->write_markers(m);
  } else {
    Host::write_markers(m);
  }
}
int SdlHost::adapter_code() { return base_ ? base_->adapter_code() : Host::adapter_code(); }
void SdlHost::error_shown(int number, std::string_view message) {
  if (base_) base_->error_shown(number, message);
}

}  // namespace tv
