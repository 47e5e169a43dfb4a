#pragma once
// A program holding a drawn graph's state (one block of values per file, the block being every
// point) over a headless console with a key script, for calling the graph's transforms, the
// analyses and the presenters directly.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "program/graph_layout.hpp"
#include "support/test_machine.hpp"

namespace tv::test {

struct AnalysisOf {
  explicit AnalysisOf(const std::vector<std::vector<float>>& files, const std::string& keys = "",
                      MachineOptions options = {})
      : m(with_script(std::move(options), keys)) {
    Program& p = *m.p;
    p.settings.display_mode = 3;
    p.settings.ordinate_scale = 1;
    p.settings.points_n = static_cast<float>(files[0].size());
    p.store.file_count = static_cast<int>(files.size());
    p.store.help_seen = true;
    for (Array1<int>* a : {&p.store.header_row, &p.store.label_row, &p.store.baseline_y, &p.store.points_read})
      a->dim(0, 10);
    p.store.file_names.dim(0, 6);
    store_graph_layout(graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);
    const int n = static_cast<int>(files[0].size());
    p.store.series_values.dim(1, p.store.file_count, 1, n);
    for (int f = 1; f <= p.store.file_count; ++f) {
      p.store.file_names(f) = "FILE" + std::to_string(f) + ".DAT";
      p.store.points_read(f) = n;
      for (int i = 1; i <= n; ++i)
        p.store.series_values(f, i) = files[static_cast<size_t>(f - 1)][static_cast<size_t>(i - 1)];
    }
    p.graph.window_start = 1;
    p.graph.window_end = n;
    p.graph.step = 1;
    p.strict = true;
  }
  Program& p() { return *m.p; }
  std::string text(int r, int c, int length) const { return m.text(r, c, length); }
  int attr(int r, int c) const { return m.attr(r, c); }
  TestMachine m;
};

// Values 1 .. n.
inline std::vector<float> ramp(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(i + 1);
  return v;
}

}  // namespace tv::test
