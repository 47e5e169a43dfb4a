#include "platform/headless/headless_host.hpp"

#include <algorithm>

#include "console/civil_time.hpp"
#include "console/console.hpp"

namespace tv {

namespace {
// How long past the timeout the program may take to reach the host before the watchdog acts.
constexpr auto watchdog_grace = std::chrono::seconds(1);
constexpr int timeout_status = 3;
constexpr int script_error_status = 2;
}  // namespace

HeadlessHost::HeadlessHost(const HostOptions& options) : HeadlessHost(options, open_key_script(options)) {}

HeadlessHost::HeadlessHost(const HostOptions& options, std::optional<KeyScriptReader> script)
    : DeviceHost(options), script_(std::move(script)), dumps_(options.dump_dir) {
  start_seconds_ = absolute_seconds(options.clock ? *options.clock : Host::now());
  // Beyond any run's length, and far from where the clock's arithmetic would overflow.
  const double seconds = std::min(options.timeout_seconds, 1e8);
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

HostTime HeadlessHost::now() { return civil_from_seconds(start_seconds_ + elapsed_ticks_ / ticks_per_second); }

void HeadlessHost::guard_with_watchdog(const Console& con) {
  watchdog_ = std::make_unique<Watchdog>(deadline_, watchdog_grace, timeout_status,
                                         Watchdog::Actions{[this, &con] { dump(con, "final"); }, {}});
}

void HeadlessHost::end_run(const Console& con, int status) {
  finish(con);
  throw HostExit{status};
}

void HeadlessHost::finish(const Console& con) {
  if (watchdog_) watchdog_->disarm();
  dump(con, "final");
}

ScriptStep* HeadlessHost::step(Console& con) {
  if (!step_ && script_) {
    try {
      step_ = script_->next();
    } catch (const ScriptError& e) {
      script_error_ = e.what();
      script_.reset();
      end_run(con, script_error_status);
    }
    if (!step_) script_.reset();
  }
  return step_ ? &*step_ : nullptr;
}

void HeadlessHost::check_timeout(Console& con) {
  if (std::chrono::steady_clock::now() >= deadline_) end_run(con, timeout_status);
}

void HeadlessHost::wait(Console& con, uint32_t max_ticks) {
  using Kind = ScriptStep::Kind;
  for (;;) {
    check_timeout(con);
    ScriptStep* s = step(con);
    if (!s) end_run(con, 0);
    switch (s->kind) {
      case Kind::snap:
        dump(con, s->name);
        pop();
        continue;
      case Kind::picture:
        picture(con, s->name);
        pop();
        continue;
      case Kind::wait: {
        const int take = max_ticks == 0 ? s->value : std::min<int>(s->value, static_cast<int>(max_ticks));
        elapsed_ticks_ += take;
        s->value -= take;
        if (s->value <= 0) pop();
        if (max_ticks != 0) return;
        continue;
      }
      default:
        type_script_key(con.keyboard(), *s);
        break;
    }
    pop();
    elapsed_ticks_ += 1;
    return;
  }
}

void HeadlessHost::poll(Console& con) {
  // A drawing polls before every point it skips; the clock is asked only now and then (the
  // watchdog still ends a run that stops polling).
  if (++polls_since_clock_ >= polls_per_clock_check) {
    polls_since_clock_ = 0;
    check_timeout(con);
  }
  if (ScriptStep* s = step(con); s && s->kind == ScriptStep::Kind::busy) {
    type_script_key(con.keyboard(), *s);
    pop();
  }
}

void HeadlessHost::sleep(Console& con, double ticks) {
  check_timeout(con);
  if (ticks > 0) elapsed_ticks_ += ticks;
}

void HeadlessHost::dump(const Console& con, const std::string& name) { dumps_.write(con, name); }

void HeadlessHost::picture(Console& con, const std::string& name) { dumps_.picture(con, name); }

}  // namespace tv
