#include "platform/web/web_host.hpp"

#include <algorithm>
#include <cmath>

#include "console/civil_time.hpp"
#include "console/console.hpp"
#include "platform/shown_frame.hpp"
#include "platform/web/page_bridge.hpp"

namespace tv {

namespace {

constexpr double blink_half_period_ms = 250;  // blinking cells at 2 Hz, as in the window
constexpr double cursor_half_period_ms = 125;
// While the program works: how often the page gets its events and a frame. A stop check must
// see a key within a frame or two; each yield costs an unwind of the program's stack.
constexpr double yield_interval_ms = 16;
constexpr double busy_frame_interval_ms = 33;
constexpr int polls_per_clock_check = 16;
constexpr size_t type_ahead_keys = 15;  // the PC's key buffer
constexpr double ms_per_tick = 1000.0 / ticks_per_second;

double next_flip(double t, double epoch, double half) { return epoch + (std::floor((t - epoch) / half) + 1) * half; }
bool phase(double t, double epoch, double half) {
  return static_cast<long long>(std::floor((t - epoch) / half)) % 2 == 0;
}

}  // namespace

WebHost::WebHost(const HostOptions& options, WebHostOptions web) : DeviceHost(options), web_(web) {
  epoch_ms_ = page::now_ms();
  if (web_.virtual_time) {
    start_seconds_ = absolute_seconds(options.clock ? *options.clock : Host::now());
  } else {
    const double start = absolute_seconds(DeviceHost::now());
    start_seconds_ = std::floor(start);
    epoch_ms_ -= (start - start_seconds_) * 1000;
  }
  page::canvas_size(canvas_w_, canvas_h_);
}

HostTime WebHost::now() {
  if (web_.virtual_time) return civil_from_seconds(start_seconds_ + elapsed_ticks_ / ticks_per_second);
  return civil_from_seconds(start_seconds_ + (page::now_ms() - epoch_ms_) / 1000);
}

void WebHost::resize(int w, int h) {
  if (w <= 0 || h <= 0 || (w == canvas_w_ && h == canvas_h_)) return;
  canvas_w_ = w;
  canvas_h_ = h;
  dirty_ = true;
}

KeyTaken WebHost::key_down(Console& con, std::string_view code, std::string_view key, KeyModifiers m, bool repeat) {
  // F12 is the page's picture key, as the window's: no screen reads it, so it is the page's to take.
  if (code == "F12" && !m.shift && !m.ctrl && !m.alt) return repeat ? KeyTaken::taken : KeyTaken::picture;
  if (browser_keeps_key(code, m)) return KeyTaken::no;
  const PcKey k = translate_web_key(code, key, m, con.keyboard_flags());
  if (k.toggle) {
    if (!repeat) con.set_keyboard_flags(con.keyboard_flags() ^ k.toggle);
    ++keys_typed_;
    return KeyTaken::taken;
  }
  if (k.key.empty()) return KeyTaken::no;
  ++keys_typed_;
  if (con.keyboard().size() >= type_ahead_keys) return KeyTaken::taken;
  if (k.extended()) {
    con.keyboard().type_scan(static_cast<uint8_t>(k.key[1]));
  } else {
    con.keyboard().push(k.key);
  }
  return KeyTaken::taken;
}

double WebHost::next_wakeup_ms(const Console& con, double now) const {
  if (web_.virtual_time) return -1;
  double t = -1;
  const auto sooner = [&t](double u) { t = t < 0 ? u : std::min(t, u); };
  if (con.cursor_visible()) sooner(next_flip(now, epoch_ms_, cursor_half_period_ms));
  if (has_blinking_cells(con)) sooner(next_flip(now, epoch_ms_, blink_half_period_ms));
  return t;
}

// Draws into the canvas what changed of the screen, a blink phase or the canvas's size: only the
// canvas rows the changed screen rows reach, so a ticking clock costs a few rows a second.
void WebHost::refresh(const Console& con) {
  const double now = page::now_ms();
  const bool blink = web_.virtual_time || phase(now, epoch_ms_, blink_half_period_ms);
  const bool cursor = !web_.virtual_time && phase(now, epoch_ms_, cursor_half_period_ms);
  if (!shown_.update(con, blink, cursor, dirty_)) return;
  // A forced update makes every line anew, so the canvas is drawn whole then.
  const std::vector<uint32_t>& scaled = shown_.scaled(canvas_w_, canvas_h_);
  const LineSpan rows = shown_.scaled_lines();
  rgba_.resize(scaled.size());
  // 0xRRGGBB to the canvas's bytes R, G, B, A (a little-endian word 0xAABBGGRR).
  const auto from = static_cast<size_t>(rows.top) * static_cast<size_t>(canvas_w_);
  const auto to = std::min(scaled.size(), static_cast<size_t>(rows.bottom) * static_cast<size_t>(canvas_w_));
  for (size_t i = from; i < to; ++i) {
    const uint32_t px = scaled[i];
    rgba_[i] = 0xFF000000u | ((px & 0xFFu) << 16) | (px & 0xFF00u) | ((px >> 16) & 0xFFu);
  }
  dirty_ = false;
  last_present_ms_ = now;
  if (rows.top < rows.bottom)
    page::present(reinterpret_cast<const uint8_t*>(rgba_.data()), canvas_w_, canvas_h_, rows.top, rows.bottom);
}

void WebHost::show_last_frame(const Console& con) {
  dirty_ = true;
  refresh(con);
}

void WebHost::wait_for_key(Console& con, double deadline_ms) {
  if (web_.virtual_time) deadline_ms = -1;  // its clock moves only with the keys
  for (bool woke = false;; woke = true) {
    const bool key = !con.keyboard().empty();
    const double now = page::now_ms();
    const bool due = deadline_ms >= 0 && now >= deadline_ms;
    // Woken for a key or the deadline, the program draws first; the next wait shows it.
    if (!woke || !(key || due)) refresh(con);
    if (key) {
      if (web_.virtual_time) elapsed_ticks_ += 1;
      return;
    }
    if (due) return;
    double until = next_wakeup_ms(con, now);
    if (deadline_ms >= 0) until = until < 0 ? deadline_ms : std::min(until, deadline_ms);
    page::settled(keys_typed_, static_cast<double>(con.generation()));
    page::wait_for_page(until < 0 ? -1 : std::max(0.0, until - now));
    last_yield_ms_ = page::now_ms();
  }
}

void WebHost::wait(Console& con, uint32_t max_ticks) {
  wait_for_key(con, max_ticks == 0 ? -1 : page::now_ms() + max_ticks * ms_per_tick);
}

void WebHost::wait_until(Console& con, double until) {
  wait_for_key(con, epoch_ms_ + (until - start_seconds_) * 1000);
}

void WebHost::poll(Console& con) {
  if (++polls_ < polls_per_clock_check) return;
  polls_ = 0;
  const double now = page::now_ms();
  if (now - last_yield_ms_ < yield_interval_ms) return;
  if (now - last_present_ms_ >= busy_frame_interval_ms) refresh(con);
  page::yield_to_page();
  last_yield_ms_ = page::now_ms();
}

void WebHost::sleep(Console& con, double ticks) {
  if (web_.virtual_time) {
    if (ticks > 0) elapsed_ticks_ += ticks;
    return;
  }
  const double end = page::now_ms() + ticks * ms_per_tick;
  for (;;) {
    refresh(con);
    const double now = page::now_ms();
    if (now >= end) break;
    const double flip = next_wakeup_ms(con, now);
    page::wait_for_page((flip < 0 ? end : std::min(end, flip)) - now);
  }
  last_yield_ms_ = page::now_ms();
}

void WebHost::speaker(Console& con, double hz) {
  DeviceHost::speaker(con, hz);
  if (!web_.virtual_time) page::tone(hz);
}

}  // namespace tv
