#include "series/table_reader.hpp"

#if TRACEVUE_HAVE_LIBCSV
#include <csv.h>
#endif

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "console/number_text.hpp"

namespace tv {

namespace {

constexpr float missing_value = std::numeric_limits<float>::quiet_NaN();
constexpr std::array<char, 4> delimiters = {',', ';', '\t', '|'};
constexpr int sample_lines = 20;

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower_case(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view without_byte_order_mark(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

// A line that holds no row: blank, or a comment.
bool passed_over(std::string_view line) {
  const std::string_view t = trimmed(line);
  return t.empty() || t.front() == '#' || t == "\r";
}

// The words a table writes where it has no value.
bool missing_marker(std::string_view field) {
  const std::string_view t = trimmed(field);
  if (t.empty() || t == "-" || t == ".") return true;
  if (t.size() > 4) return false;
  const std::string l = lower_case(t);
  return l == "na" || l == "n/a" || l == "nan" || l == "null";
}

// Lines one after another, with their line ends (CR LF, LF or a lone CR). The next LF is
// remembered, so a file of lone CRs is not searched to its end for each line.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  // The next line without its line end; `with_end` takes the line end as well.
  std::string_view next(std::string_view& with_end) {
    if (lf_ != npos && lf_ < at_) lf_ = find_lf();
    if (lf_ == npos && !lf_searched_) lf_ = find_lf();
    const size_t limit = lf_ == npos ? bytes_.size() : lf_;
    const void* cr = std::memchr(bytes_.data() + at_, '\r', limit - at_);
    const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes_.data()) : limit;
    size_t after = end;
    if (after < bytes_.size() && bytes_[after] == '\r') ++after;
    if (after < bytes_.size() && bytes_[after] == '\n' && after == end + (bytes_[end] == '\r' ? 1u : 0u)) ++after;
    const std::string_view line = bytes_.substr(at_, end - at_);
    with_end = bytes_.substr(at_, after - at_);
    at_ = after;
    return line;
  }

 private:
  static constexpr size_t npos = std::string_view::npos;
  size_t find_lf() {
    lf_searched_ = true;
    const void* lf = std::memchr(bytes_.data() + at_, '\n', bytes_.size() - at_);
    return lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes_.data()) : npos;
  }
  std::string_view bytes_;
  size_t at_ = 0, lf_ = npos;
  bool lf_searched_ = false;
};

// The rows being gathered from libcsv's calls.
struct Gathering {
  Table table;
  size_t column = 0;       // the field's column in the current row
  int64_t rows = 0;        // data rows finished
  int64_t line = 0;        // the line the current row started on
  bool first_row = true;   // the header is decided at the end of the first row
  std::vector<std::string> first_fields;

  int64_t expected_rows = 0;  // from the size of the first rows, so columns rarely grow

  // Room for the rows a table of this size holds if its rows are like the first data row.
  void expect_rows(size_t n) {
    expected_rows = static_cast<int64_t>(n);
    for (TableColumn& col : table.columns) col.values.reserve(n);
  }

  TableColumn& column_for(size_t c) {
    auto& cols = table.columns;
    while (cols.size() <= c) {
      cols.emplace_back();
      cols.back().values.reserve(static_cast<size_t>(std::max(expected_rows, rows)));
      cols.back().values.assign(static_cast<size_t>(rows), missing_value);
      cols.back().missing = rows;
    }
    return cols[c];
  }

  void value(size_t c, std::string_view field) {
    TableColumn& col = column_for(c);
    // A missing word is no number either: both are missing values.
    const std::optional<double> v = table_number(field, table.decimal_comma);
    if (v && !(std::fabs(*v) <= FLT_MAX)) {
      if (col.overflow_line == 0) {
        col.overflow_line = line;
        col.overflow_item = std::string(trimmed(field));
      }
    }
    if (v && std::fabs(*v) <= FLT_MAX) {
      col.values.push_back(static_cast<float>(*v));
    } else {
      col.values.push_back(missing_value);
      ++col.missing;
    }
  }

  void field(std::string_view text) {
    if (column < static_cast<size_t>(max_table_columns)) {
      if (first_row) {
        first_fields.emplace_back(text);
      } else {
        value(column, text);
      }
    }
    ++column;
  }

  // The first row names the columns when one of its fields is no number and no missing value.
  void decide_header() {
    first_row = false;
    for (const std::string& f : first_fields)
      if (!missing_marker(f) && !table_number(f, table.decimal_comma)) table.header = true;
    if (table.header) {
      for (size_t c = 0; c < first_fields.size(); ++c) column_for(c).name = std::string(trimmed(first_fields[c]));
      return;
    }
    for (size_t c = 0; c < first_fields.size(); ++c) value(c, first_fields[c]);
    ++rows;
  }

  // A row without quotes, split where it lies: what libcsv would make of it, without its
  // byte-at-a-time state machine (blanks around fields are passed over by the field readers).
  void unquoted_row(std::string_view text) {
    const char delimiter = table.delimiter;
    for (;;) {
      const void* d = std::memchr(text.data(), delimiter, text.size());
      if (!d) break;
      const auto n = static_cast<size_t>(static_cast<const char*>(d) - text.data());
      field(text.substr(0, n));
      text.remove_prefix(n + 1);
    }
    field(text);
    row_end();
  }

  void row_end() {
    if (first_row) {
      decide_header();
    } else {
      ++rows;
    }
    // A short row: the columns it does not reach are missing in it.
    for (TableColumn& col : table.columns)
      if (col.rows() < rows) {
        col.values.push_back(missing_value);
        ++col.missing;
      }
    first_fields.clear();
    column = 0;
  }
};

#if TRACEVUE_HAVE_LIBCSV
void on_field(void* text, size_t length, void* data) {
  static_cast<Gathering*>(data)->field({static_cast<const char*>(text) ? static_cast<const char*>(text) : "", length});
}

void on_row(int, void* data) { static_cast<Gathering*>(data)->row_end(); }

int is_space_blank(unsigned char c) { return c == ' '; }
int is_space_blank_or_tab(unsigned char c) { return c == ' ' || c == '\t'; }

// The rows that hold quotes, through libcsv.
class QuotedRows {
 public:
  explicit QuotedRows(char delimiter) {
    csv_init(&p_, 0);
    csv_set_delim(&p_, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&p_, delimiter == '\t' ? is_space_blank : is_space_blank_or_tab);
  }
  ~QuotedRows() { csv_free(&p_); }
  QuotedRows(const QuotedRows&) = delete;
  QuotedRows& operator=(const QuotedRows&) = delete;
  // No field begun: the next line starts a row.
  bool between_rows() const { return p_.pstate == row_not_begun; }
  void parse(std::string_view bytes, Gathering& g) { csv_parse(&p_, bytes.data(), bytes.size(), on_field, on_row, &g); }
  void finish(Gathering& g) { csv_fini(&p_, on_field, on_row, &g); }

 private:
  static constexpr int row_not_begun = 0;  // libcsv's state between rows
  csv_parser p_{};
};
#else
// The rows that hold quotes where libcsv is not built (the page): RFC 4180 fields, a doubled
// quote inside quotes a quote, line ends inside quotes kept; what follows a closing quote up to
// the delimiter belongs to the field.
class QuotedRows {
 public:
  explicit QuotedRows(char delimiter) : delimiter_(delimiter) {}
  bool between_rows() const { return !in_row_; }
  void parse(std::string_view bytes, Gathering& g) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (!in_row_ && (c == '\r' || c == '\n')) continue;  // the LF of a CR LF, or a blank line
      in_row_ = true;
      if (quoted_) {
        if (c != '"') {
          field_ += c;
        } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          field_ += '"';
          ++i;
        } else {
          quoted_ = false;
        }
      } else if (c == '"' && field_.find_first_not_of(" \t") == std::string::npos) {
        field_.clear();
        quoted_ = true;
      } else if (c == delimiter_) {
        g.field(field_);
        field_.clear();
      } else if (c == '\r' || c == '\n') {
        end_row(g);
      } else {
        field_ += c;
      }
    }
  }
  void finish(Gathering& g) {
    if (in_row_) end_row(g);
  }

 private:
  void end_row(Gathering& g) {
    g.field(field_);
    field_.clear();
    g.row_end();
    in_row_ = false;
  }
  char delimiter_;
  std::string field_;
  bool quoted_ = false, in_row_ = false;
};
#endif

}  // namespace

bool is_table_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = lower_case(name.substr(dot + 1));
  return ext == "csv" || ext == "tsv" || ext == "tab";
}

char find_delimiter(std::string_view bytes) {
  bytes = without_byte_order_mark(bytes);
  std::array<std::vector<int>, delimiters.size()> counts;
  bool quoted = false;
  Lines lines(bytes);
  for (int sampled = 0; !lines.done() && sampled < sample_lines;) {
    std::string_view with_end;
    const std::string_view line = lines.next(with_end);
    if (!quoted && passed_over(line)) continue;
    if (!quoted) {
      for (auto& c : counts) c.push_back(0);
      ++sampled;
    }
    for (char ch : line) {
      if (ch == '"') quoted = !quoted;
      if (quoted) continue;
      for (size_t d = 0; d < delimiters.size(); ++d)
        if (ch == delimiters[d]) ++counts[d].back();
    }
  }
  // The best delimiter appears the same number of times on every line; failing that, most often.
  char best = ',';
  int64_t best_score = 0;
  for (size_t d = 0; d < delimiters.size(); ++d) {
    const std::vector<int>& c = counts[d];
    if (c.empty()) continue;
    int64_t total = 0;
    bool even = c.front() > 0;
    for (int n : c) {
      total += n;
      even = even && n == c.front();
    }
    const int64_t score = even ? (int64_t{1} << 40) + c.front() : total;
    if (score > best_score) best = delimiters[d], best_score = score;
  }
  return best;
}

std::optional<double> table_number(std::string_view field, bool decimal_comma) {
  if (!field.empty() && (blank(field.front()) || blank(field.back()))) field = trimmed(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 64) return std::nullopt;
  // from_chars reads "inf" and "nan" too; a number here starts with a digit, a sign or a point.
  const char first = field.front() == '-' && field.size() > 1 ? field[1] : field.front();
  if (!((first >= '0' && first <= '9') || first == '.' || (decimal_comma && first == ','))) return std::nullopt;
  char copy[65];
  const char* text = field.data();
  if (decimal_comma) {
    std::memcpy(copy, field.data(), field.size());
    for (size_t i = 0; i < field.size(); ++i)
      if (copy[i] == ',') copy[i] = '.';
    text = copy;
  }
  const char* end = text + field.size();
#if defined(__cpp_lib_to_chars)
  double v = 0;
  const auto [stop, ec] = std::from_chars(text, end, v);
  if (stop != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small is zero; too large is beyond any range the program can hold.
    const std::optional<double> whole = read_whole_number({text, field.size()});
    return whole ? whole : std::optional<double>(HUGE_VAL);
  }
  if (ec != std::errc{}) return std::nullopt;
  return v;
#else
  if (std::string_view(text, field.size()).find_first_of("dD") != std::string_view::npos) return std::nullopt;
  return read_whole_number({text, field.size()});
#endif
}

Table read_table(std::string_view bytes) {
  bytes = without_byte_order_mark(bytes);
  // A Ctrl-Z ends the data, as in every text file the program reads.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  Gathering g;
  g.table.delimiter = find_delimiter(bytes);
  g.table.decimal_comma = g.table.delimiter == ';';

  QuotedRows quoted(g.table.delimiter);
  // Line by line, so that comment and blank lines between rows never reach the parser and each
  // row knows the line it started on; a quoted field's line ends go to the parser whole.
  Lines lines(bytes);
  for (int64_t line = 1; !lines.done(); ++line) {
    std::string_view with_end;
    const std::string_view text = lines.next(with_end);
    const bool between_rows = quoted.between_rows();
    if (between_rows && passed_over(text)) continue;
    if (between_rows) g.line = line;
    if (g.expected_rows == 0 && !g.first_row) g.expect_rows(bytes.size() / std::max<size_t>(with_end.size(), 1) + 16);
    // Most rows hold no quote; only those that do need the parser.
    if (between_rows && std::memchr(text.data(), '"', text.size()) == nullptr) {
      g.unquoted_row(text);
      continue;
    }
    quoted.parse(with_end, g);
  }
  quoted.finish(g);
  if (g.first_row && !g.first_fields.empty()) g.decide_header();

  for (size_t c = 0; c < g.table.columns.size(); ++c) {
    TableColumn& col = g.table.columns[c];
    if (col.name.empty()) col.name = "column " + std::to_string(c + 1);
  }
  return std::move(g.table);
}

std::vector<float> interpolated(const std::vector<float>& values) {
  std::vector<float> out(values);
  const int64_t n = static_cast<int64_t>(values.size());
  int64_t before = -1;  // the last index that holds a number
  for (int64_t i = 0; i <= n; ++i) {
    if (i < n && std::isnan(values[static_cast<size_t>(i)])) continue;
    // Fill the gap before+1 .. i-1.
    for (int64_t k = before + 1; k < i; ++k) {
      float v;
      if (before < 0 && i == n) return {};
      if (before < 0) {
        v = values[static_cast<size_t>(i)];
      } else if (i == n) {
        v = values[static_cast<size_t>(before)];
      } else {
        const double a = values[static_cast<size_t>(before)], b = values[static_cast<size_t>(i)];
        v = static_cast<float>(a + (b - a) * static_cast<double>(k - before) / static_cast<double>(i - before));
      }
      out[static_cast<size_t>(k)] = v;
    }
    before = i;
  }
  return out;
}

}  // namespace tv
