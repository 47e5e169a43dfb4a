#pragma once
// Civil dates as day counts, so that clocks and waits run across midnight.
#include <cmath>

#include "console/host.hpp"

namespace tv {

// Days since 1970-01-01 of a civil date.
inline long days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline double absolute_seconds(const HostTime& t) { return static_cast<double>(days_from_civil(t.year, t.month, t.day)) * 86400.0 + t.seconds; }

inline HostTime civil_from_seconds(double abs) {
  long z = static_cast<long>(std::floor(abs / 86400.0));
  HostTime t;
  t.seconds = abs - static_cast<double>(z) * 86400.0;
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  return t;
}

}  // namespace tv
