/*
 * Runs one analysis over many series files from the command line and writes a results file for
 * each job, with no screen involved. run_batch parses the options, groups the inputs into jobs of
 * one or two files and names the results up front, so a clash of names stops the run before a job
 * starts. Threads then take jobs by index from a shared counter, each with its own Worker, whose
 * console and program state are cleared and used again from job to job. A job reads its series
 * into the store, fixes the sample block, transforms it in place, analyses it and writes the
 * results, in that order. Usage errors end the whole run, while an error inside a job becomes one
 * line on stderr and the next job goes on.
 */
#include "shell/batch.hpp"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "analysis/correlation.hpp"
#include "analysis/general_statistics.hpp"
#include "analysis/moment_analysis.hpp"
#include "analysis/spectral_analysis.hpp"
#include "console/console.hpp"
#include "console/file_system_short_names.hpp"
#include "console/host.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/sample_transforms.hpp"
#include "kernels/block_statistics.hpp"
#include "kernels/block_transforms.hpp"
#include "kernels/general_statistics.hpp"
#include "kernels/smoothing_windows.hpp"
#include "program/error_handlers.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"
#include "results/ask_output_path.hpp"
#include "results/results_file.hpp"
#include "series/file_bytes.hpp"
#include "series/series_readers.hpp"
#include "series/table_column_list.hpp"
#include "series/table_reader.hpp"
#include "shell/settings_files.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// The exit status for a refused command line; 1 is kept for a run in which a job failed.
constexpr int usage_status = 2;
// The drive every job reads its series from and writes its results to, mapped to the series'
// folder while reading and to the output folder while writing, so the files name the drive as
// the screens' files do.
constexpr char job_drive = 'B';
constexpr const char* job_drive_text = "B:";

// Leaves by exception from however deep in the parsing; run_batch catches it, prints the message
// and returns usage_status before any thread is started.
[[noreturn]] void usage(const std::string& message) { throw UsageError{message}; }

// ----- options

std::vector<std::string> split(const std::string& s, char by) {
  // Empty parts are kept, so there is always at least one: "1:" gives "1" and "", and "" gives a
  // single empty part. The callers refuse an empty part through their own checks.
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(by, from);
    // At the last part `at` is npos, and the huge length that results is cut by substr to what is
    // left of the string.
    parts.push_back(s.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for a negative char, which a
  // byte above 127 may be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes the text only when all of it is a number within lo..hi. from_chars skips no blanks and
// takes no plus sign, so " 5" and "+5" are refused, as are "5x" (ptr stops before end) and a value
// too large for 64 bits (ec is set). Callers rely on the range when they cast the result to int.
int64_t whole(const std::string& option, const std::string& text, int64_t lo, int64_t hi) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc{} || ptr != end || text.empty() || v < lo || v > hi)
    usage(option + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
          text + "'");
  return v;
}

// The whole text must be used up, so "0.5x" is refused. stod's own exceptions, for no number or
// one out of range, fall through to the same message. It does take "nan" and "inf"; the range test
// in analyse turns those away for the pivot.
double real(const std::string& option, const std::string& text) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  usage(option + " takes a number, not '" + text + "'");
}

// A name --analysis accepts and the kind it selects.
struct NamedKind {
  const char* name;
  AnalysisKind kind;
};
// The names must be in lower case, since the argument is lowered before it is compared. A kind
// with no row here cannot be chosen from the command line.
constexpr NamedKind analysis_names[] = {
    {"acf", AnalysisKind::autocorrelation},      {"ccf", AnalysisKind::cross_correlation},
    {"stats", AnalysisKind::statistics},         {"spectrum", AnalysisKind::auto_spectra},
    {"cross-spectrum", AnalysisKind::cross_spectra}, {"moments", AnalysisKind::moments},
};

// Gives the window's number from a digit or from its name in any case, with the name's blanks also
// accepted as hyphens, so that it needs no quoting in a shell. A text such as "8" is no digit in
// range, is then tried as a name, and is refused.
int window_by_name(const std::string& text) {
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') return text[0] - '0';
  for (int k = 1; k <= raw_periodograms_window; ++k) {
    std::string name = lower(std::string(window_name(k)));
    if (lower(text) == name) return k;
    std::replace(name.begin(), name.end(), ' ', '-');
    if (lower(text) == name) return k;
  }
  usage("--window takes 1 to 7 or a window's name, not '" + text + "'");
}

// The transforms in order, refusing what the graph screen refuses: a second logarithm, a second
// detrending of one kind, a second taper or a second standardisation.
std::vector<TransformStep> parse_transforms(const std::string& list) {
  std::vector<TransformStep> steps;
  // The words already used. Hanning never goes in, so it alone may be repeated.
  std::set<std::string> once;
  for (const std::string& item : split(list, ',')) {
    TransformStep step{BlockTransform::hanning};
    std::string word = lower(item);
    if (word.rfind("taper:", 0) == 0) {
      const int64_t percent = whole("taper:P", word.substr(6), 10, 100);
      if (percent % 10 != 0) usage("taper:P takes 10, 20 .. 100 (per cent), not " + word.substr(6));
      // The key is the tens digit, with 0 standing for 100 per cent: 20 gives 2, and 100 gives 10
      // % 10 = 0. Worker::transform turns it back into a fraction the same way.
      step = {BlockTransform::taper, static_cast<int>(percent / 10 % 10)};
      // Drops the percentage, so that taper:10 followed by taper:20 counts as a second taper.
      word = "taper";
    } else if (word == "log") {
      step.kind = BlockTransform::log;
    } else if (word == "hanning") {
      step.kind = BlockTransform::hanning;
    } else if (word == "detrend-mean") {
      step.kind = BlockTransform::detrend_mean;
    } else if (word == "detrend-linear") {
      step.kind = BlockTransform::detrend_linear;
    } else if (word == "prewhiten") {
      step.kind = BlockTransform::prewhiten;
    } else if (word == "zscore") {
      step.kind = BlockTransform::zscore;
    } else {
      usage("unknown transform '" + item + "'");
    }
    if (step.kind != BlockTransform::hanning && !once.insert(word).second)
      usage("the transform " + word + " is applied once only");
    steps.push_back(step);
  }
  return steps;
}

bool two_series(AnalysisKind k) { return kind_row(k).series == 2; }

// Checks that need the whole command line, because options may come in any order. What depends on
// the data, such as a block past the points read or a span too long for it, can only be checked
// inside the job.
void check_settings(const BatchOptions& o, bool kind_given) {
  if (!kind_given) usage("--analysis is needed (acf, ccf, stats, spectrum, cross-spectrum or moments)");
  if (o.inputs.empty()) usage("no series files given");
  if (o.block_first && o.block_last && *o.block_last <= *o.block_first)
    usage("--block FIRST:LAST needs LAST after FIRST");
  // Compared only with an N given on the command line. When N comes from the settings file,
  // set_block catches a block that is too long.
  if (o.points_n && o.block_last && *o.block_last > *o.points_n) usage("--block ends past N");
  const bool spectral = o.kind == AnalysisKind::auto_spectra || o.kind == AnalysisKind::cross_spectra;
  if (!spectral && (o.window_kind || o.window_span || o.window_passes || o.scaling))
    usage("--window, --span, --passes and --scaling are settings of the spectra");
  if (o.lead_lag && o.kind != AnalysisKind::cross_spectra) usage("--lead-lag is a setting of the cross spectra");
  // Statistics takes one file by default but may be given pairs, so it is allowed here although
  // two_series is false for it.
  if (o.pairs && !two_series(o.kind) && o.kind != AnalysisKind::statistics)
    usage("--pairs is for ccf, cross-spectrum and stats");
  if (two_series(o.kind) && o.inputs.size() < 2) usage("a two-series analysis needs at least two files");
}

}  // namespace

// Goes through the arguments once. What is not an option is an input file, and an option takes the
// argument after it whatever that looks like, which lets --lead-lag -3 work. A repeated option
// overwrites the earlier value. The given flags record options whose fields have plain defaults
// and so cannot show by themselves that they were set.
BatchOptions parse_batch_options(const std::vector<std::string>& args) {
  BatchOptions o;
  bool kind_given = false, pivot_given = false, domain_given = false, count_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns before check_settings, so help needs neither an analysis nor a file.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
    // A lone "-" counts as a file name, not as an option.
    if (a.empty() || a[0] != '-' || a == "-") {
      o.inputs.push_back(a);
      continue;
    }
    // The joined form, -j4, is taken before the step that fetches a value, because its value is in
    // the same argument. "--jobs" does not begin with "-j" and goes on to the chain below.
    if (a.size() > 2 && a.rfind("-j", 0) == 0) {
      o.jobs = static_cast<int>(whole("-j", a.substr(2), 1, 4096));
      continue;
    }
    // Everything after "--" is an input, which is how a file whose name begins with a hyphen is
    // given.
    if (a == "--") {
      o.inputs.insert(o.inputs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (i + 1 >= args.size()) usage(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--offset") {
      // The upper limit is the largest 32-bit signed value, because job_settings stores the offset
      // as an int32_t.
      o.offset = whole(a, v, 0, 2147483647);
    } else if (a == "--n") {
      o.points_n = whole(a, v, 2, 16384);
    } else if (a == "--block") {
      const std::vector<std::string> ends = split(v, ':');
      if (ends.size() != 2) usage("--block takes FIRST:LAST");
      o.block_first = static_cast<int>(whole(a, ends[0], 1, 16384));
      o.block_last = static_cast<int>(whole(a, ends[1], 1, 16384));
    } else if (a == "--transform") {
      o.transforms = parse_transforms(v);
    } else if (a == "--analysis") {
      const auto it = std::find_if(std::begin(analysis_names), std::end(analysis_names),
                                   [&](const NamedKind& k) { return lower(v) == k.name; });
      if (it == std::end(analysis_names)) usage("unknown analysis '" + v + "'");
      o.kind = it->kind;
      kind_given = true;
    } else if (a == "--window") {
      o.window_kind = window_by_name(v);
    } else if (a == "--span") {
      o.window_span = static_cast<int>(whole(a, v, shortest_span, longest_span));
    } else if (a == "--passes") {
      o.window_passes = static_cast<int>(whole(a, v, fewest_passes, most_passes));
    } else if (a == "--scaling") {
      if (lower(v) != "sps" && lower(v) != "bmd") usage("--scaling takes sps or bmd");
      // Kept in capitals, whatever the case typed, as this text replaces the setting of the same
      // name in job_settings.
      o.scaling = lower(v) == "bmd" ? "BMD" : "SPS";
    } else if (a == "--lead-lag") {
      o.lead_lag = static_cast<int>(whole(a, v, -10, 10));
    } else if (a == "--pivot") {
      pivot_given = true;
      const std::string w = lower(v);
      if (w == "x" || w == "mean") {
        o.pivot_key = 'X';
      } else if (w == "m" || w == "median") {
        o.pivot_key = 'M';
      } else if (w == "v") {
        // The key 'V' means a supplied value and needs a number with it, so the bare letter gets a
        // message of its own instead of "takes a number".
        usage("--pivot v: give the value itself, --pivot VALUE");
      } else {
        o.pivot_key = 'V';
        o.pivot_value = real(a, v);
        // The text as typed is kept for the message when the value proves to lie outside the
        // block's range.
        o.pivot_text = v;
      }
    } else if (a == "--domain") {
      domain_given = true;
      if (lower(v) != "time" && lower(v) != "amplitude") usage("--domain takes time or amplitude");
      o.domain = lower(v) == "time" ? MomentDomain::time : MomentDomain::amplitude;
    } else if (a == "--moments") {
      count_given = true;
      o.moment_count = static_cast<int>(whole(a, v, 1, 512));
    } else if (a == "--out") {
      o.out_dir = v;
    } else if (a == "--format") {
      // Both are cleared first, so the list replaces the default instead of adding to it. split
      // yields at least one part and an unknown or empty part is refused, so at least one format
      // is on afterwards.
      o.text = o.csv = false;
      for (const std::string& f : split(lower(v), ',')) {
        if (f == "csv") {
          o.csv = true;
        } else if (f == "text") {
          o.text = true;
        } else {
          usage("--format takes text, csv or text,csv");
        }
      }
    } else if (a == "--name") {
      o.name = v;
    } else if (a == "--pairs") {
      const std::string w = lower(v);
      if (w == "consecutive") {
        o.pairs = PairRule::consecutive;
      } else if (w == "all") {
        o.pairs = PairRule::all;
      } else if (w == "first") {
        o.pairs = PairRule::first;
      } else {
        usage("--pairs takes consecutive, all or first");
      }
    } else if (a == "-j" || a == "--jobs") {
      o.jobs = static_cast<int>(whole(a, v, 1, 4096));
    } else {
      usage("unknown option " + a);
    }
  }
  check_settings(o, kind_given);
  // Made after the loop, since --analysis may come after the options that depend on it.
  if ((pivot_given || domain_given || count_given) && o.kind != AnalysisKind::moments)
    usage("--pivot, --domain and --moments are settings of the moments");
  return o;
}

// The ranges and defaults in this text are written by hand and are not taken from the checks in
// parse_batch_options, so a changed limit has to be changed here as well.
std::string batch_help() {
  return R"(usage: tracevue batch [OPTIONS] FILE...

Runs one analysis over each series file (or pair of files) without a screen and writes the
results files the screens write, byte for byte. Settings not given come from TRACEVUE.PAR in
the current directory (header lines, input format, N, offset, spectral window, span, passes and
scaling), as for the program. A table's column is FILE.CSV:NAME or FILE.CSV:K (also .TSV,
.TAB): the column of that header name, else of that number from 1    stations.csv:level

The block
  --offset K            values skipped at the start of each file     --offset 100
  --n N                 points read, 2 .. 16384                      --n 1024
  --block FIRST:LAST    the sample block within the points read      --block 1:256
                        (default: all of them)
Transforms, in the order given
  --transform LIST      log, hanning, detrend-mean, detrend-linear, prewhiten, taper:P (P per
                        cent: 10 .. 100), zscore        --transform detrend-mean,hanning,taper:20
The analysis
  --analysis KIND       acf, ccf, stats, spectrum, cross-spectrum, moments  --analysis spectrum
  --window W            1 .. 7 or its name (7: raw periodograms)     --window parzen
  --span S              the window's span, odd, 3 ..                 --span 9
  --passes P            passes of the window, 1 .. 10                --passes 2
  --scaling sps|bmd     spectral scaling                             --scaling bmd
  --lead-lag L          cross spectra: the first series' shift, -10 .. 10   --lead-lag 2
  --moments K           number of moments, 1 .. 512 (default 20)     --moments 8
  --domain time|amplitude  the moments' domain (default amplitude)   --domain time
  --pivot x|m|VALUE     the moments' pivot: mean, midrange or a value  --pivot 0.5
Files
  --out DIR             where the results go (default: here)         --out results
  --format text,csv     the results files (default text)             --format text
  --name NAME           the results file's name or prefix; {n} is the job's number
                        (default: as the writer names them)          --name RUN{n}
  --pairs RULE          two-series analyses: consecutive (1-2, 3-4 ..), all (every pair),
                        first (the first with each other)            --pairs all
  -j N                  files at once (default: every core)          -j 4
  --help                this text

Status: 0 every job written, 1 some failed (one line each on stderr), 2 a usage error.
Example: tracevue batch --analysis spectrum --window parzen --span 9 --passes 2 --out out data/*.dat
)";
}

namespace {

// ----- the jobs

// A host with no one at it: time passes at once, and a wait for a key means a screen was
// reached that the job cannot answer. While the settings are read a wait is answered, so a
// notice about an unreadable settings file goes by as it would with a key.
class BatchHost : public Host {
 public:
  // A fixed date with a clock that only sleep moves, so what a job sees of the time does not
  // depend on when it is run.
  HostTime now() override { return HostTime{1988, 5, 1, seconds_}; }
  void sleep(Console&, double ticks) override { seconds_ += ticks / ticks_per_second; }
  void wait(Console& con, uint32_t) override {
    if (answer_waits) {
      // A space goes into the keyboard queue, so the code that waits finds a key when it looks
      // again.
      con.keyboard().push(" ");
      return;
    }
    // Leaves the job by exception, carrying the last error shown. Worker::run reports that error,
    // or "stopped at a question" when the number is 0.
    throw HostExit{shown_error};
  }
  void error_shown(int number, std::string_view, std::string_view) override { shown_error = number; }
  bool answer_waits = false;
  int shown_error = 0;

 private:
  // Seconds since midnight, beginning at 10 in the morning. A worker's clock is not set back
  // between jobs.
  double seconds_ = 10 * 3600.0;
};

// One input, under the name the user gave and the names the program's own file routines use.
// make_jobs fills it, and jobs that share a file each hold a copy.
struct SeriesFile {
  std::string shown;   // as given on the command line
  fs::path folder;     // its folder
  std::string dos;     // its name (a table column's table) as the directory routine lists it
  std::string column;  // a table's column by name or number; empty for a series file
  std::string named;   // the series' name in the results files when it differs from dos
};

struct Job {
  // Counts from 1 in the order the jobs are made; it replaces {n} in --name.
  int number = 0;
  // One file, or two for a pair; the order matters, as the first names the results and becomes
  // series 1.
  std::vector<SeriesFile> files;
  std::string name;
};

// What run_batch prints for a failed job: the file as the user typed it and the reason.
struct JobFailure {
  std::string file;
  std::string text;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The directory routine's names of a folder's files, by host name: a DOS name as it stands,
// any other by its short alias, in lower case as the listing shows them.
class FolderNames {
 public:
  std::string dos_name(const fs::path& folder, const std::string& host_name) {
    auto it = folders_.find(folder);
    // Each folder is listed once and kept under the path as given, because short aliases can only
    // be worked out from the whole listing and not from a single name.
    if (it == folders_.end()) it = folders_.emplace(folder, list(folder)).first;
    const auto found = it->second.find(host_name);
    // A name the listing does not hold, as for a missing file, is passed on unchanged, and the job
    // reports the error when it opens it.
    return found != it->second.end() ? found->second : host_name;
  }

 private:
  static std::map<std::string, std::string> list(const fs::path& folder) {
    std::map<std::string, std::string> names;
    std::vector<DirectoryEntry> entries;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of an exception. An
    // empty path means the current directory.
    for (const auto& e : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
      DirectoryEntry d;
      d.name = e.path().filename().string();
      d.kind = e.is_directory(ec) ? FileKind::directory : FileKind::regular;
      entries.push_back(d);
    }
    const std::vector<std::string> dos = short_names(entries);
    // A name that already equals its short form but for case is kept and lowered: "Level.dat"
    // against LEVEL.DAT gives "level.dat". Otherwise the alias is used. An entry with an empty
    // short name gets no row, so dos_name falls back on the host name.
    for (size_t i = 0; i < entries.size(); ++i)
      if (!dos[i].empty()) names[entries[i].name] = lower(upper(entries[i].name) == dos[i] ? entries[i].name : dos[i]);
    return names;
  }
  std::map<fs::path, std::map<std::string, std::string>> folders_;
};

// The name a results file gets by default: the first series' name before its extension, in
// capitals, as long as a name (or a prefix) may be.
std::string default_name(const Job& job, AnalysisKind kind) {
  const SeriesFile& first = job.files.front();
  const std::string& dos = first.named.empty() ? first.dos : first.named;
  // A kind whose file name is a prefix leaves one character fewer for it.
  const size_t longest = kind_row(kind).file.prefix ? 7 : 8;
  // With no dot, find gives npos and the length limit decides. "stations.dat" becomes STATIONS, or
  // STATION where the name is a prefix.
  return upper(dos.substr(0, std::min({dos.find('.'), longest})));
}

std::string job_name(const BatchOptions& o, const Job& job) {
  if (o.name.empty()) return default_name(job, o.kind);
  std::string name = o.name;
  // Replaces every {n}, not just the first. The digits put in cannot form another {n}, so the loop
  // ends.
  for (size_t at; (at = name.find("{n}")) != std::string::npos;) name.replace(at, 3, std::to_string(job.number));
  return upper(name);
}

// Tests the finished name, after {n} was replaced, so the length depends on the job's number:
// RUN{n} fits 8 characters up to job 99999, and as a 7-character prefix up to job 9999. A refusal
// stops the whole batch.
void check_name(const BatchOptions& o, const std::string& name) {
  const size_t longest = kind_row(o.kind).file.prefix ? 7 : 8;
  if (name.empty() || name.size() > longest || !usable_subdirectory(name))
    usage("'" + name + "' cannot name a results file: 1 to " + std::to_string(longest) +
          " characters, no dot, no separator");
}

// Gives each job's files as positions in o.inputs, counted from 0. Four files give {0,1} {2,3}
// when consecutive, six pairs under all, and {0,1} {0,2} {0,3} under first.
std::vector<std::vector<size_t>> groups_of(const BatchOptions& o) {
  std::vector<std::vector<size_t>> groups;
  const size_t n = o.inputs.size();
  if (!o.pairs && !two_series(o.kind)) {
    for (size_t i = 0; i < n; ++i) groups.push_back({i});
    return groups;
  }
  switch (o.pairs.value_or(PairRule::consecutive)) {
    case PairRule::consecutive:
      // Refused rather than leaving the last file without a partner.
      if (n % 2 != 0) usage("--pairs consecutive needs an even number of files");
      for (size_t i = 0; i + 1 < n; i += 2) groups.push_back({i, i + 1});
      break;
    case PairRule::all:
      for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) groups.push_back({i, j});
      break;
    case PairRule::first:
      for (size_t j = 1; j < n; ++j) groups.push_back({0, j});
      break;
  }
  return groups;
}

// "TABLE.CSV:COLUMN" (or .TSV, .TAB): the table's path and the column, split at the first colon
// after a table's extension; nothing for a series file, or a file of that whole name.
std::optional<std::pair<std::string, std::string>> table_column(const std::string& input) {
  std::error_code ec;
  // An existing file with a colon in its name is taken as it stands, before any splitting is
  // tried.
  if (fs::exists(input, ec)) return std::nullopt;
  // A colon whose left side is no table name is passed over, so one in a folder's name does no
  // harm. What follows the splitting colon is the selector whole, further colons included:
  // "a.csv:x:y" selects "x:y".
  for (size_t colon = input.find(':'); colon != std::string::npos; colon = input.find(':', colon + 1)) {
    const std::string table = input.substr(0, colon);
    if (is_table_name(fs::path(table).filename().string())) return std::pair{table, input.substr(colon + 1)};
  }
  return std::nullopt;
}

// The column a selector picks: the one of that header name, else the one of that 1-based number;
// or why there is none.
struct PickedColumn {
  // Counts from 1; 0 means no column was picked, and refusal then says why.
  int column = 0;
  std::string refusal;
};

// A header name is tried before a number, so in a table with a column headed "3" the selector 3
// means that column wherever it stands. The column found must then pass the tests on its contents,
// in an order that gives the most specific reason first.
PickedColumn pick_column(const Table& table, const std::string& table_name, const std::string& selector) {
  const int columns = static_cast<int>(table.columns.size());
  int column = 0;
  // Stops at the first match, so of two columns with the same header the left one is picked.
  for (int c = 1; c <= columns && column == 0; ++c)
    if (table.columns[static_cast<size_t>(c) - 1].name == selector) column = c;
  const bool digits = !selector.empty() && std::all_of(selector.begin(), selector.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (column == 0 && digits) {
    // The length is tested first because stoi throws on a number too large for an int; six digits
    // always fit.
    if (selector.size() > 6 || std::stoi(selector) < 1 || std::stoi(selector) > columns)
      return {0, table_name + " has " + std::to_string(columns) + (columns == 1 ? " column" : " columns") + ", no column " +
                     selector};
    column = std::stoi(selector);
  }
  if (column == 0) return {0, table_name + " has no column named \"" + selector + "\""};
  const TableColumn& col = table.columns[static_cast<size_t>(column) - 1];
  const std::string which = "column " + std::to_string(column) + " (" + col.name + ") of " + table_name;
  if (col.overflow_line > 0)
    return {0, which + " holds a number too large, line " + std::to_string(col.overflow_line) + ": " + col.overflow_item};
  if (col.present() == 0) return {0, which + " holds no numbers"};
  if (!col.choosable())
    return {0, which + " has more missing values (" + std::to_string(col.missing) + ") than numbers (" +
                   std::to_string(col.present()) + ")"};
  return {column, ""};
}

// The names columns are shown by, for naming the results files before the jobs read them, each
// table found as the jobs find it; empty when the table cannot be read or the column chosen,
// which the job itself reports.
class ColumnNames {
 public:
  ColumnNames() { con_.files().set_start_directory(fs::current_path()); }
  // Reads the table through the same drive and file routines as a job does, so both arrive at the
  // same column and shown name. The table is read again by the job itself.
  std::string shown(const fs::path& folder, const std::string& dos, const std::string& selector) {
    DosFiles& files = con_.files();
    try {
      files.map_drive(job_drive, fs::absolute(folder.empty() ? fs::path(".") : folder));
      const Table table = read_table(file_bytes(files, job_drive_text + dos));
      const PickedColumn picked = pick_column(table, dos, selector);
      return picked.column == 0 ? "" : chosen_column(dos, table, picked.column).shown;
    } catch (const BasicError&) {
      return "";
    }
  }

 private:
  // Declared before con_, which is built with a reference to it.
  BatchHost host_;
  Console con_{host_};
};

// Resolves every input, groups them and settles all names on one thread before any work begins.
// Two jobs writing the same file would overwrite each other in an order that depends on the
// threads, so a repeated name is a usage error.
std::vector<Job> make_jobs(const BatchOptions& o) {
  FolderNames names;
  ColumnNames column_names;
  std::vector<SeriesFile> files;
  for (const std::string& input : o.inputs) {
    const auto column = table_column(input);
    const fs::path path(column ? column->first : input);
    SeriesFile file{input, path.parent_path(), names.dos_name(path.parent_path(), path.filename().string()), "", ""};
    if (column) {
      file.column = column->second;
      // The shown name is needed only to build a default name, so with --name given the table is
      // not opened here.
      if (o.name.empty()) file.named = column_names.shown(file.folder, file.dos, file.column);
    }
    files.push_back(std::move(file));
  }
  std::vector<Job> jobs;
  // The results name of each job so far, with the file to mention in a clash. Pairs under all or
  // first clash by default once a file leads two of them: 1-2 and 1-3 would both be named after
  // file 1.
  std::map<std::string, std::string> taken;
  for (const std::vector<size_t>& group : groups_of(o)) {
    Job job;
    job.number = static_cast<int>(jobs.size()) + 1;
    for (size_t i : group) job.files.push_back(files[i]);
    job.name = job_name(o, job);
    // A column that cannot be chosen fails its job before anything is written under its name.
    const SeriesFile& first = job.files.front();
    // Such a job keeps its place and number but takes no name from the others; it fails in
    // choose_column when it runs, which gives the reason.
    if (o.name.empty() && !first.column.empty() && first.named.empty()) {
      jobs.push_back(std::move(job));
      continue;
    }
    check_name(o, job.name);
    const auto [it, fresh] = taken.emplace(job.name, job.files.front().shown);
    if (!fresh)
      usage(job.files.front().shown + " and " + it->second + " would both write " + job.name + kind_row(o.kind).file.extension +
            "; give --name with {n}");
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// TRACEVUE.PAR of the current directory, and the options over it.
Settings job_settings(const BatchOptions& o) {
  BatchHost host;
  // Lets the reading of the settings go on past a notice; there is no job yet that a HostExit
  // could fail.
  host.answer_waits = true;
  Console con(host);
  con.files().set_start_directory(fs::current_path());
  Program p(con);
  read_settings_files(con, p.settings, p.store.data_drive, p.errors);
  Settings s = p.settings;
  // Only options that were given replace what was read. The span is not among them, since whether
  // it fits depends on the length of each job's block; spectral_settings applies it.
  if (o.points_n) s.points_n = static_cast<float>(*o.points_n);
  if (o.offset) s.plot_offset = static_cast<int32_t>(*o.offset);
  if (o.window_kind) s.window_kind = static_cast<float>(*o.window_kind);
  if (o.window_passes) s.window_passes = *o.window_passes;
  if (o.scaling) s.spectral_scaling = *o.scaling;
  return s;
}

// A refusal worded by the batch code itself, as against a BasicError, which carries a number to be
// turned into text. Worker::run catches it and adds the file.
struct Failed {
  std::string text;
};

[[noreturn]] void fail(const std::string& text) { throw Failed{text}; }

// The report screen's message, and for the numbers it calls irregular (a series that cannot be
// read) the name the error has.
std::string error_text(int number) {
  struct Named {
    int number;
    const char* text;
  };
  constexpr Named read_errors[] = {{err::file_not_found, "File Not Found."},
                                   {err::input_past_end, "Input Past End."},
                                   {err::device_io, "Device I/O Error."}};
  std::string text = error_message(number);
  for (const Named& n : read_errors)
    if (n.number == number) text = n.text;
  // Leading blanks are dropped. A text of blanks alone makes find_first_not_of give npos, which
  // min brings down to the length, so substr does not throw.
  return "error " + std::to_string(number) + ": " + text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Where in an ASCII file value number `item` (after the header lines) begins: its line.
int64_t line_of_item(const fs::path& path, int header_lines, int64_t item) {
  // Reads the file again from its start, a cost paid only once a read has failed. A file that
  // cannot be opened gives 0, and the message then goes without a line.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  int64_t line = 1, seen = 0;
  bool in_item = false;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (line > header_lines && !in_item && c != ',' && c != '\n' && c != '\r' && c != ' ' && c != '\t') {
      in_item = true;
      if (++seen == item) break;
    }
    if (c == ',' || c == '\n') in_item = false;
    if (c == '\n') ++line;
  }
  std::fclose(f);
  // 0 when the file ends before that item.
  return seen == item ? line : 0;
}

// The host's files, each folder listed once per worker. Every open finds its name in the listing
// of its folder, which for a folder of thousands of series would be read again for each file;
// the jobs only add files of names no other job uses, which a listing taken before them resolves
// as a new name does, to the name as given.
class ListedOnce : public FileSystem {
 public:
  int open(const fs::path& path, OpenFor mode, std::unique_ptr<HostFile>& file) override {
    return host_->open(path, mode, file);
  }
  int list(const fs::path& dir, std::vector<DirectoryEntry>& entries) override {
    // No lock guards the map, so one instance must serve one thread; each Worker makes its own.
    auto it = listings_.find(dir);
    if (it == listings_.end()) {
      Listing l;
      l.error = host_->list(dir, l.entries);
      it = listings_.emplace(dir, std::move(l)).first;
    }
    entries = it->second.entries;
    // A failed listing is remembered too, and the same error is returned each time.
    return it->second.error;
  }
  FileKind kind(const fs::path& path) override { return host_->kind(path); }
  int remove(const fs::path& path) override { return host_->remove(path); }
  int rename(const fs::path& from, const fs::path& to) override { return host_->rename(from, to); }
  int may_write(const fs::path& path) override { return host_->may_write(path); }
  int create_temporary(const fs::path& dir, fs::path& made, std::unique_ptr<HostFile>& file) override {
    return host_->create_temporary(dir, made, file);
  }
  int replace(const fs::path& temporary, const fs::path& target) override { return host_->replace(temporary, target); }
  int free_space(const fs::path& dir, int64_t& bytes) override { return host_->free_space(dir, bytes); }

 private:
  struct Listing {
    int error = 0;
    std::vector<DirectoryEntry> entries;
  };
  std::shared_ptr<FileSystem> host_ = host_file_system();
  std::map<fs::path, Listing> listings_;
};

// One thread's console, program and file system, kept from job to job so that they are not built
// anew for each file. Nothing of one job may show in the next, which run sees to at its start.
class Worker {
 public:
  Worker() {
    con_.files().use_file_system(std::make_shared<ListedOnce>());
    con_.files().set_start_directory(fs::current_path());
  }
  std::optional<JobFailure> run(const BatchOptions& o, const Settings& settings, const Job& job);

 private:
  void read_files(const BatchOptions& o, const Job& job);
  void read_one(const SeriesFile& file, int f);
  void choose_column(const SeriesFile& file, int f);
  void set_block(const BatchOptions& o);
  void transform(const TransformStep& t);
  void analyse(const BatchOptions& o);
  void spectral_settings(const BatchOptions& o);

  // The order of these three matters: members are built in the order declared, and each one takes
  // a reference to the one before it.
  BatchHost host_;
  Console con_{host_};
  Program p_{con_};
  // The file to name if the job fails now. It points into the job being run; null makes run name
  // the job's first file.
  const SeriesFile* current_ = nullptr;
};

// Reads series f of the job into row f of the store. Errors are caught here rather than in run,
// because only here are the format and the item being read known, from which the place in the file
// is worked out.
void Worker::read_one(const SeriesFile& file, int f) {
  current_ = &file;
  DosFiles& files = con_.files();
  // Both files of a pair use the same drive letter, so it is mapped anew before each is opened;
  // they may lie in different folders.
  files.map_drive(job_drive, fs::absolute(file.folder.empty() ? fs::path(".") : file.folder));
  SeriesStore& s = p_.store;
  s.file_names(f) = file.dos;
  // Comes before format_for, which is handed the store and the slot number and so must find the
  // column already in its slot.
  if (!file.column.empty()) choose_column(file, f);
  const SeriesFormat format = format_for(series_format(p_.settings, s.data_drive), s, f);
  // Stays 0 until the first value is tried, so an error in opening the file or skipping the offset
  // is reported without an item.
  int64_t item = 0;
  try {
    open_series(files, format, file.dos);
    if (skip_offset(files, format) == SkipResult::file_ended) {
      // A table's column was loaded whole by choose_column, so no series file is open for it.
      if (!format.column) close_series(files);
      fail("the file ends before the offset: no data points in the sample block");
    }
    // Up to 512 points all are taken; above that the count is rounded down to a multiple of 512.
    // 300 gives 300 * 1, 1000 gives 512 * 1 = 512, and 1300 gives 512 * 2 = 1024.
    const int count = static_cast<int>(std::min<int64_t>(512, format.points_n) * std::max<int64_t>(1, format.points_n / 512));
    int read = 0;
    for (int i = 1; i <= count; ++i) {
      // Counts from the start of the data, the skipped values included, so that the item in a
      // message can be found in the file: offset 100 and i = 1 give item 101.
      item = format.offset + i;
      const std::optional<float> v = read_point(files, format, i);
      if (!v) break;
      s.series_values(f, i) = *v;
      read = i;
    }
    s.points_read(f) = read;
    // Asked before the file is closed, because it looks at what follows the last value read.
    s.more_points(f) = more_after_read(files, format);
    if (!format.column) close_series(files);
  } catch (const BasicError& e) {
    // Comes first, so the worker's next job does not start with this file still open.
    close_all_quietly(files);
    // The reader names the line and what stands there, after the file's DOS path.
    const std::string path = upper(format.path) + " ";
    if (!e.detail.empty()) {
      // "B:NAME.DAT line 4: ..." becomes ", line 4, item 4: ...": the job's line names the file.
      std::string said = e.detail.rfind(path, 0) == 0 ? e.detail.substr(path.size()) : e.detail;
      const size_t colon = said.find(": ");
      if (item > 0 && colon != std::string::npos && said.rfind("line ", 0) == 0)
        said.insert(colon, ", item " + std::to_string(item));
      fail(error_text(e.number) + ", " + said);
    }
    // With no detail from the reader the place is built from the item: line and item for a text
    // file, record for a random access file.
    std::string where;
    if (item > 0 && !format.random_access) {
      const int64_t line = line_of_item(files.host_path(format.data_drive + file.dos), format.header_lines, item);
      if (line > 0) where = ", line " + std::to_string(line);
      where += ", item " + std::to_string(item);
    } else if (item > 0) {
      where = ", record " + std::to_string(item);
    }
    fail(error_text(e.number) + where);
  }
}

// The column the job names, read from its table as the column list reads it and held in the
// store's slot as a chosen column is.
void Worker::choose_column(const SeriesFile& file, int f) {
  const Table table = read_table(file_bytes(con_.files(), job_drive_text + file.dos));
  const PickedColumn picked = pick_column(table, file.dos, file.column);
  if (picked.column == 0) fail(picked.refusal);
  ChosenColumn chosen = tv::chosen_column(file.dos, table, picked.column);
  // Replaces the table's name that read_one put there, so that messages and results show the
  // column.
  p_.store.file_names(f) = chosen.shown;
  p_.store.table_series(f) = TableSeriesSlot{std::move(chosen.series), 0};
}

// Sizes the store for this job and then fills it. The arrays must have their bounds before
// read_one writes to them by index from 1.
void Worker::read_files(const BatchOptions&, const Job& job) {
  SeriesStore& s = p_.store;
  const int count = static_cast<int>(job.files.size());
  s.file_count = count;
  s.data_drive = job_drive_text;
  for (Array1<int>* v : {&s.points_read, &s.more_points, &s.label_row, &s.baseline_y}) v->dim(1, 10);
  for (Array1<std::string>* v : {&s.file_names, &s.title_line_1, &s.title_line_2}) v->dim(1, 10);
  s.table_series.dim(0, 10);
  const int n = points_shown(p_.settings);
  // One row for each file. read_one writes points 1 up to its own rounded count, so n must not be
  // less than that count.
  s.series_values.dim(1, count, 1, n);
  // Whole division: 1024 points give a step of 2, and fewer than 1024 give 1.
  p_.graph.step = static_cast<float>(std::max(1, n / 512));
  for (int f = 1; f <= count; ++f) read_one(job.files[static_cast<size_t>(f) - 1], f);
}

// Sets the block in points counted from 1, by default all that was read. The end is held against
// the longest series, so in a pair the shorter one may hold only part of the block, but it must
// hold at least one point.
void Worker::set_block(const BatchOptions& o) {
  GraphState& g = p_.graph;
  int read = 0;
  for (int f = 1; f <= p_.store.file_count; ++f) read = std::max(read, p_.store.points_read(f));
  g.last_read_max = read;
  g.window_start = o.block_first.value_or(1);
  g.window_end = o.block_last.value_or(read);
  if (g.window_end > read)
    fail("the block ends at point " + std::to_string(g.window_end) + ", past the " + std::to_string(read) +
         " points read");
  for (int f = 1; f <= p_.store.file_count; ++f)
    if (held_points(p_.graph, p_.store, f) == 0) {
      // The message names the series itself, so run is left to put the job's first file before it.
      current_ = nullptr;
      fail(p_.store.file_names(f) + ": " + no_points_notice);
    }
}

// Changes the block's values in the store itself, so each step works on the result of the one
// before. The flags go into the graph state, which run passes to build_block_text after the last
// transform.
void Worker::transform(const TransformStep& t) {
  TransformFlags& flags = p_.graph.transforms;
  auto every_file = [this](auto&& change) {
    for (int f = 1; f <= p_.store.file_count; ++f) change(sample_block(p_.graph, p_.store, f));
  };
  switch (t.kind) {
    case BlockTransform::log:
      every_file([](std::span<float> v) { log10_block(v); });
      flags.log_applied = true;
      break;
    case BlockTransform::hanning:
      // A count and not a flag, since hanning may be applied several times.
      flags.hanning_passes += 1;
      every_file([](std::span<float> v) { hanning_pass(v); });
      break;
    case BlockTransform::detrend_mean:
      every_file([](std::span<float> v) { mean_detrend(v); });
      flags.mean_detrended = true;
      break;
    case BlockTransform::detrend_linear: {
      // As on the graph: a file holding one point of a longer block has no line to remove.
      const bool one_point_block = p_.graph.window_end == p_.graph.window_start;
      every_file([one_point_block](std::span<float> v) {
        if (v.size() >= 2 || (v.size() == 1 && one_point_block)) linear_detrend(v);
      });
      flags.linear_detrended = true;
      break;
    }
    case BlockTransform::prewhiten:
      every_file([](std::span<float> v) { prewhiten(v); });
      flags.prewhitened = true;
      break;
    case BlockTransform::taper: {
      // Undoes the key of parse_transforms: 2 gives 0.2 and "20", and 0 gives 1.0 and "100".
      flags.taper_fraction = t.taper_key == 0 ? 1.0f : static_cast<float>(t.taper_key) / 10.0f;
      flags.taper_text = t.taper_key == 0 ? "100" : std::to_string(t.taper_key) + "0";
      const float fraction = flags.taper_fraction;
      every_file([fraction](std::span<float> v) { cosine_taper(v, fraction); });
      flags.taper_applied = true;
      break;
    }
    case BlockTransform::zscore:
      for (int f = 1; f <= p_.store.file_count; ++f) {
        if (held_points(p_.graph, p_.store, f) == 0) continue;
        const MeanSd m = series_mean_sd(p_.analysis, p_.graph, p_.store, f);
        z_score_block(sample_block(p_.graph, p_.store, f), m);
      }
      // Emptied so that no mean or deviation of the values before scaling stays behind for the
      // analysis.
      p_.analysis.stat_mean = Array1<float>();
      p_.analysis.stat_sd = Array1<float>();
      flags.zscored = true;
      break;
  }
}

// The spectral dialogue's rules: a window needs a block of three spans, and the span it takes
// is whole, odd and at least 3, at most a third of the block.
void Worker::spectral_settings(const BatchOptions& o) {
  Settings& s = p_.settings;
  AnalysisArrays& a = p_.analysis;
  a.lead_lag = o.kind == AnalysisKind::cross_spectra ? o.lead_lag.value_or(0) : 0;
  // For a pair the shorter series decides, since both need enough points for the window.
  const int points = std::min(held_points(p_.graph, p_.store, 1), two_series(o.kind) ? held_points(p_.graph, p_.store, 2) : held_points(p_.graph, p_.store, 1));
  s.window_kind = static_cast<float>(usable_window_kind(s.window_kind));
  // Raw periodograms use no window, so none of the span's rules apply and a given span is left
  // aside.
  if (s.window_kind >= raw_periodograms_window) return;
  if (static_cast<float>(points / 3) < s.window_span) fail("Series Too Short for Span - Raw Periodograms Only");
  if (o.window_span) {
    // With 100 points the limit is 99 / 3 = 33, so a span of 33 passes and 34 fails.
    if (*o.window_span > (points - 1) / 3)
      fail("a span of " + std::to_string(*o.window_span) + " is longer than a third of the " + std::to_string(points) +
           " points");
    s.window_span = static_cast<float>(*o.window_span);
  }
  // An even span is lowered by one, 10 to 9, and whatever is then below 3 is raised to 3. The
  // change is made in this job's copy of the settings, so the next job starts from the original
  // span.
  if (static_cast<int>(s.window_span) % 2 == 0) s.window_span -= 1;
  if (s.window_span < 3) s.window_span = 3;
}

void Worker::analyse(const BatchOptions& o) {
  AnalysisArrays& a = p_.analysis;
  a.analysis_kind = o.kind;
  a.first_series = 1;
  // 0 stands for no second series.
  a.second_series = two_series(o.kind) ? 2 : 0;
  switch (o.kind) {
    case AnalysisKind::autocorrelation: autocorrelation_into(a, sample_block(p_.graph, p_.store, 1)); break;
    case AnalysisKind::cross_correlation: {
      // The two series may hold different parts of the block, so the correlation gets the blocks
      // that shared_block makes of the pair.
      const SharedBlock both = shared_block(p_.graph, p_.store, 1, 2);
      cross_correlation_into(a, both.first, both.second);
      break;
    }
    case AnalysisKind::statistics: statistics_into(p_); break;
    case AnalysisKind::auto_spectra:
    case AnalysisKind::cross_spectra:
      spectral_settings(o);
      spectra_into(p_, Listing::quiet);
      break;
    case AnalysisKind::moments: {
      // The dialogue's field takes a single-precision value from 0 to the block's largest.
      const float supplied = static_cast<float>(o.pivot_value);
      // Taken after the transforms, so the pivot is held against the values the moments are
      // computed from. When the largest value is negative, the upper limit is 0 and a pivot of 0
      // alone passes. The condition is written as a negation so that a NaN, for which both
      // comparisons are false, is refused too.
      const RowExtremes range = find_row_extremes(sample_block(p_.graph, p_.store, 1));
      if (o.pivot_key == 'V' && !(supplied >= 0 && supplied <= std::max(range.largest, 0.0f)))
        fail("the pivot " + o.pivot_text + " lies outside 0 .. the block's largest value");
      moments_into(p_, {o.moment_count, o.domain, o.pivot_key, supplied}, Listing::quiet);
      break;
    }
    // Has no name in analysis_names, so no job asks for it.
    case AnalysisKind::block_values: break;
  }
}

// Does one job from reading to writing and returns nothing on success. The errors caught here
// become a returned failure, because an exception that left a thread's function would end the
// process and the other jobs with it.
std::optional<JobFailure> Worker::run(const BatchOptions& o, const Settings& settings, const Job& job) {
  p_.clear_state();
  // A fresh copy for each job, as the spectral rules may change the window and span in it.
  p_.settings = settings;
  host_.shown_error = 0;
  current_ = &job.files.front();
  try {
    read_files(o, job);
    set_block(o);
    for (const TransformStep& t : o.transforms) transform(t);
    build_block_text(p_.graph, p_.settings.plot_offset);
    // Reading left this at the last file; from here on a failure concerns the job as a whole.
    current_ = &job.files.front();
    analyse(o);
    // The drive letter moves from the input folder to the output folder. This must wait until the
    // series have been read and must come before the writing, which uses the same letter.
    con_.files().map_drive(job_drive, fs::absolute(o.out_dir));
    p_.store.data_drive = job_drive_text;
    write_results_files(p_, job.name, {o.text, o.csv});
    return std::nullopt;
  } catch (const Failed& f) {
    return JobFailure{current_ ? current_->shown : job.files.front().shown, f.text};
  } catch (const BasicError& e) {
    close_all_quietly(con_.files());
    return JobFailure{current_ ? current_->shown : job.files.front().shown, error_text(e.number)};
  } catch (const HostExit& e) {
    close_all_quietly(con_.files());
    // The status is the last error number shown to the host. With none shown, a screen was waiting
    // for an answer.
    return JobFailure{job.files.front().shown, e.status > 0 ? error_text(e.status) : "stopped at a question"};
  } catch (const std::exception& e) {
    close_all_quietly(con_.files());
    return JobFailure{job.files.front().shown, std::string("internal error: ") + e.what()};
  }
}

// ----- running them

std::string clock_text(double seconds) {
  // Rounds to the nearest second: 3725.4 gives 1:02:05.
  const int s = static_cast<int>(seconds + 0.5);
  char b[32];
  std::snprintf(b, sizeof b, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return b;
}

// A bar redrawn in place on stderr. It has no lock of its own; callers hold the report mutex, so
// that bar and failure lines do not mix.
class Progress {
 public:
  // Drawn only on a terminal, so that a redirected stderr holds the failure lines alone.
  explicit Progress(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
  void done(size_t count, double elapsed) {
    if (!shown_) return;
    constexpr int width = 30;
    // Rounded down: 5 of 20 jobs fill 7 of the 30 places, and the bar is full only at the last
    // job.
    const int filled = static_cast<int>(static_cast<double>(width) * static_cast<double>(count) / static_cast<double>(total_));
    const double rate = elapsed > 0 ? static_cast<double>(count) / elapsed : 0;
    // Assumes the remaining jobs go at the average rate so far; with no time elapsed yet it shows
    // 0 rather than dividing by zero.
    const double left = rate > 0 ? static_cast<double>(total_ - count) / rate : 0;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu files  %.1f/s  %s left ", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), count, total_, rate,
                 clock_text(left).c_str());
    std::fflush(stderr);
  }
  void finish() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }
  bool shown() const { return shown_; }

 private:
  size_t total_;
  bool shown_;
};

}  // namespace

// Everything that can be refused from the command line is checked inside the first try block, so
// status 2 means that no results were written. After that the options, settings and jobs are only
// read, which is why the threads share them without a lock.
int run_batch(const std::vector<std::string>& args) {
  BatchOptions o;
  std::vector<Job> jobs;
  try {
    o = parse_batch_options(args);
    if (o.help) {
      std::fputs(batch_help().c_str(), stdout);
      return 0;
    }
    std::error_code ec;
    if (!fs::is_directory(o.out_dir, ec)) usage("--out " + o.out_dir + " is not a directory");
    jobs = make_jobs(o);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "tracevue batch: %s\n", e.message.c_str());
    return usage_status;
  }
  const Settings settings = job_settings(o);
#if defined(__GLIBC__)
  // Every job allocates and frees the same few large blocks; kept by the allocator instead of
  // handed back to the system, they are not mapped and faulted in again for each file.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  // 256 << 20 is 256 MiB, the free memory that may gather at the top of the heap before it is
  // given back.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  // No more threads than jobs: -j 8 with 3 jobs starts 3. hardware_concurrency may return 0 when
  // the number of cores is unknown, which max turns into 1.
  const size_t threads = std::min<size_t>(jobs.size(), o.jobs > 0 ? static_cast<size_t>(o.jobs)
                                                                   : std::max(1u, std::thread::hardware_concurrency()));
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // Each increment gives out an index once, so no two threads take the same job, and a thread held
  // up by a long file does not delay the rest.
  std::atomic<size_t> next{0};
  // Guards finished, failed and what is written to stderr while the threads run.
  std::mutex report;
  size_t finished = 0, failed = 0;
  Progress progress(jobs.size());
  auto work = [&] {
    // Made inside the thread's function, so each thread has a console, a program and listings of
    // its own.
    Worker worker;
    for (size_t i; (i = next++) < jobs.size();) {
      const std::optional<JobFailure> failure = worker.run(o, settings, jobs[i]);
      const std::lock_guard<std::mutex> lock(report);
      ++finished;
      if (failure) {
        ++failed;
        // Wipes the bar from its line first; done draws it again below the message.
        if (progress.shown()) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "tracevue batch: %s: %s\n", failure->file.c_str(), failure->text.c_str());
      }
      progress.done(finished, elapsed());
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread does a share of the work too: for 4 threads, 3 are
  // started here. The copies of work refer to this function's variables, so they must be joined
  // before it returns.
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  progress.finish();
  // The counters are read without the mutex here, as the joins above mean no other thread can
  // still change them.
  std::printf("tracevue batch: %zu jobs, %zu written, %zu failed, %.2f s on %zu threads\n", jobs.size(),
              jobs.size() - failed, failed, elapsed(), threads);
  return failed > 0 ? 1 : 0;
}

}  // namespace tv
