#pragma once
// A Program on the text screen with one block of values per file, over a headless host that
// also keeps the screen as it stood during every pause of a second or more, counts the tones,
// and can press End at a chosen poll of the computation.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "platform/headless/headless_host.hpp"
#include "program/program.hpp"
#include "support/test_machine.hpp"

namespace tv::test {

class WatchingHost : public HeadlessHost {
 public:
  using Page = std::array<Cell, text_rows * text_cols>;
  explicit WatchingHost(const HostOptions& o) : HeadlessHost(o) {}
  void sleep(Console& con, double ticks) override {
    if (ticks >= 18) paused.push_back(con.page(0));
    HeadlessHost::sleep(con, ticks);
  }
  void speaker(Console& con, double hz) override {
    if (hz > 0) ++tones;
    HeadlessHost::speaker(con, hz);
  }
  void poll(Console& con) override {
    if (++polls == end_at_poll) con.keyboard().push(extended_key(scan::end));
    HeadlessHost::poll(con);
  }
  std::vector<Page> paused;
  int tones = 0;
  long polls = 0;
  long end_at_poll = 0;  // 0: never
};

// Text of a kept screen, as CP437 bytes.
inline std::string text_of(const WatchingHost::Page& page, int row, int col, int length) {
  std::string s;
  for (int c = col; c < col + length; ++c) s += static_cast<char>(page[static_cast<size_t>((row - 1) * text_cols + c - 1)].ch);
  return s;
}
inline int attr_of(const WatchingHost::Page& page, int row, int col) {
  return page[static_cast<size_t>((row - 1) * text_cols + col - 1)].attr;
}

struct SpectralFixture {
  explicit SpectralFixture(const std::vector<std::vector<float>>& files, const std::string& script = "")
      : m(with_host<WatchingHost>(MachineOptions{.script = script})),
        host(m.host_as<WatchingHost>()),
        con(*m.con),
        p(*m.p) {
    Settings& s = p.settings;
    s.window_kind = 7;
    s.window_span = 3;
    s.window_passes = 1;
    s.spectral_scaling = "SPS";
    SeriesStore& store = p.store;
    store.file_count = static_cast<int>(files.size());
    store.file_names.dim(0, 6);
    const int n = static_cast<int>(files[0].size());
    s.points_n = static_cast<float>(n);
    store.series_values.dim(1, store.file_count, 1, n);
    for (int f = 1; f <= store.file_count; ++f) {
      store.file_names(f) = std::string(1, static_cast<char>('A' + f - 1)) + ".DAT";
      for (int i = 1; i <= n; ++i) store.series_values(f, i) = files[static_cast<size_t>(f - 1)][static_cast<size_t>(i - 1)];
    }
    p.graph.window_start = 1;
    p.graph.window_end = n;
    p.graph.block_length = n;
  }
  template <class F>
  bool run(F&& f) {
    return m.run(std::forward<F>(f));
  }
  std::string text(int row, int col, int length) const { return con.read_screen(row, col, length); }
  int attr(int row, int col) const { return con.cell_attribute(row, col); }
  // The kept screen during the last pause whose screen holds text at (row, col).
  const WatchingHost::Page* paused_with(int row, int col, const std::string& text) const {
    for (auto page = host.paused.rbegin(); page != host.paused.rend(); ++page)
      if (text_of(*page, row, col, static_cast<int>(text.size())) == text) return &*page;
    return nullptr;
  }

  TestMachine m;
  WatchingHost& host;
  Console& con;
  Program& p;
};

}  // namespace tv::test
