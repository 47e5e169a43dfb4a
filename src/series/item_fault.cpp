#include "series/item_fault.hpp"

#include <cfloat>
#include <cmath>

#include "console/basic_error.hpp"
#include "console/number_text.hpp"
#include "series/file_bytes.hpp"

namespace tv {

namespace {

constexpr size_t longest_item = 255, shown_item = 24;
// How much of a file is read again to find the item it failed on.
constexpr int64_t search_limit = int64_t{64} << 20;
constexpr int data_end = -1;

std::string quoted(std::string_view item) {
  if (item.size() > shown_item) return "\"" + std::string(item.substr(0, shown_item)) + "...\"";
  return "\"" + std::string(item) + "\"";
}

bool missing_word(std::string_view item) {
  std::string l;
  for (char c : item) l += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return l == "na" || l == "n/a" || l == "nan" || l == "null" || l == "-" || l == "." || l == "none";
}

// The text read as DosFiles reads it: a Ctrl-Z ends it, line ends are CR LF, LF or a lone CR.
struct Text {
  std::string_view bytes;
  size_t at = 0;
  int64_t line = 1;

  int peek() const {
    if (at >= bytes.size() || bytes[at] == '\x1A') return data_end;
    return static_cast<unsigned char>(bytes[at]);
  }
  static bool line_end(int c) { return c == '\r' || c == '\n'; }
  static bool blank(int c) { return c == ' ' || c == '\t'; }
  void skip_line_end() {
    const int c = peek();
    ++at;
    if (c == '\r' && peek() == '\n') ++at;
    ++line;
  }
  void skip_blanks_and_line_ends() {
    for (int c; (c = peek()) != data_end && (blank(c) || line_end(c));) {
      if (line_end(c)) {
        skip_line_end();
      } else {
        ++at;
      }
    }
  }
};

std::optional<ItemFault> header_fault(Text& t, int header_lines) {
  for (int k = 1; k <= header_lines; ++k) {
    if (t.peek() == data_end)
      return ItemFault{t.line, "the file ends before header line " + std::to_string(k) + " of " + std::to_string(header_lines)};
    size_t length = 0;
    while (t.peek() != data_end && !Text::line_end(t.peek())) ++t.at, ++length;
    if (length > longest_item)
      return ItemFault{t.line, "a header line of " + std::to_string(length) + " characters; a header line holds at most 255"};
    if (Text::line_end(t.peek())) t.skip_line_end();
  }
  return std::nullopt;
}

std::optional<ItemFault> number_fault(std::string_view item, int64_t line) {
  const std::optional<double> v = read_whole_number(item);
  if (!v) {
    if (missing_word(item)) return ItemFault{line, quoted(item) + " is not a number; a .CSV file may hold missing values"};
    return ItemFault{line, quoted(item) + " is not a number; a series file holds numbers separated by commas or line ends"};
  }
  if (!(std::fabs(*v) <= FLT_MAX))
    return ItemFault{line, quoted(item) + " is beyond the single-precision range of 3.4E+38"};
  return std::nullopt;
}

}  // namespace

std::optional<ItemFault> find_item_fault(std::string_view bytes, int header_lines, int64_t first_number) {
  Text t{bytes};
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") t.at = 3;
  if (auto fault = header_fault(t, header_lines)) return fault;
  for (int64_t k = 1;; ++k) {
    t.skip_blanks_and_line_ends();
    if (t.peek() == data_end) return std::nullopt;
    const int64_t line = t.line;
    std::string item;
    size_t length = 0;
    auto ends = [&](int c, bool at_blank) { return c == data_end || c == ',' || Text::line_end(c) || (at_blank && Text::blank(c)); };
    if (t.peek() == '"') {
      ++t.at;
      while (t.peek() != data_end && t.peek() != '"' && !Text::line_end(t.peek())) item += bytes[t.at++];
      if (t.peek() == '"') ++t.at;
      length = item.size();
      while (!ends(t.peek(), false)) ++t.at, ++length;
    } else {
      while (!ends(t.peek(), true)) item += bytes[t.at++];
      length = item.size();
    }
    if (length > longest_item)
      return ItemFault{line, "an item of " + std::to_string(length) + " characters from " + quoted(item) +
                                 "; items end at a comma, a blank or a line end"};
    if (k >= first_number)
      if (auto fault = number_fault(item, line)) return fault;
    while (Text::blank(t.peek())) ++t.at;
    if (t.peek() == ',') {
      ++t.at;
    } else if (Text::line_end(t.peek())) {
      t.skip_line_end();
    }
  }
}

std::string fault_detail(std::string_view path, const ItemFault& fault) {
  return std::string(path) + " line " + std::to_string(fault.line) + ": " + fault.what;
}

void rethrow_with_item(const DosFiles& files, const std::string& dos_path, int header_lines, const BasicError& e,
                       int64_t first_number) {
  const bool item_error = e.number == err::type_mismatch || e.number == err::overflow || e.number == err::input_past_end;
  if (!item_error || !e.detail.empty()) throw e;
  std::string detail;
  try {
    if (const auto fault = find_item_fault(file_bytes(files, dos_path, search_limit), header_lines, first_number)) {
      std::string shown = dos_path;
      for (char& c : shown)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      detail = fault_detail(shown, *fault);
    }
  } catch (const BasicError&) {
  }
  if (detail.empty()) throw e;
  throw BasicError(e.number, detail);
}

}  // namespace tv
