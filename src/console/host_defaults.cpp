// The do-nothing behaviour of a host: the real clock, no keys, time passing in real time.
#include <chrono>
#include <ctime>
#include <thread>

#include "console/civil_time.hpp"
#include "console/console.hpp"
#include "console/host.hpp"

namespace tv {

HostTime Host::now() {
  const auto tp = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm lt{};
  localtime_r(&t, &lt);
  const double frac =
      std::chrono::duration<double>(tp.time_since_epoch()).count() - static_cast<double>(t);
  return HostTime{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                  lt.tm_hour * 3600.0 + lt.tm_min * 60.0 + lt.tm_sec + frac};
}

// With nobody at the keyboard a wait for a key can never end: the run ends instead.
void Host::wait(Console&, uint32_t) { throw HostExit{0}; }

void Host::wait_until(Console& con, double until) {
  while (con.keyboard().empty() && absolute_seconds(now()) < until) wait(con, 1);
}

void Host::sleep(Console&, double ticks) {
  std::this_thread::sleep_for(std::chrono::duration<double>(ticks / ticks_per_second));
}

}  // namespace tv
