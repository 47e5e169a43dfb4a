#pragma once
// `tracevue batch`: the analyses of many series files without a screen. Each file (or pair of
// files) is one job, run over the same readers, transforms, analysis computations and results
// writer as the screens, so the files it writes are the screens' files byte for byte.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernels/moments.hpp"
#include "program/analysis_kind.hpp"

namespace tv {

enum class BlockTransform { log, hanning, detrend_mean, detrend_linear, prewhiten, taper, zscore };

struct TransformStep {
  BlockTransform kind;
  int taper_key = 0;  // the taper's key: 1 .. 9 for 10 .. 90 %, 0 for 100 %
};

enum class PairRule { consecutive, all, first };

struct BatchOptions {
  std::vector<std::string> inputs;
  AnalysisKind kind = AnalysisKind::block_values;
  std::optional<int64_t> offset, points_n;
  std::optional<int> block_first, block_last;
  std::vector<TransformStep> transforms;
  std::optional<int> window_kind, window_span, window_passes, lead_lag;
  std::optional<std::string> scaling;  // "SPS" or "BMD"
  char pivot_key = 'X';
  double pivot_value = 0;
  std::string pivot_text;
  MomentDomain domain = MomentDomain::amplitude;
  int moment_count = 20;
  std::string out_dir = ".";
  bool text = true, csv = false;  // the results files: text, and the CSV beside each
  std::string name;  // "{n}" in it becomes the job's number
  std::optional<PairRule> pairs;
  int jobs = 0;  // 0: every core
  bool help = false;
};

struct UsageError {
  std::string message;
};

// The options after "batch"; a bad one throws UsageError.
BatchOptions parse_batch_options(const std::vector<std::string>& args);

std::string batch_help();

// Runs the jobs from the current directory; the status: 0 all written, 1 some failed (one
// stderr line each), 2 a usage error.
int run_batch(const std::vector<std::string>& args);

}  // namespace tv
