#include "console/file_system_short_names.hpp"

#include <algorithm>
#include <compare>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tv {

namespace {

constexpr size_t base_length = 8, extension_length = 3;

bool dos_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 128 || u < 32) return false;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

// The name itself when it is a DOS name already.
std::optional<std::string> own_name(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot != name.rfind('.')) return std::nullopt;
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > base_length || ext.size() > extension_length) return std::nullopt;
  if (dot != std::string_view::npos && ext.empty()) return std::nullopt;
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c == '.' || dos_char(c); })) return std::nullopt;
  return upper(name);
}

// Blanks and dots dropped, other characters DOS refuses replaced, as the alias is made of.
std::string cleaned(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '.') continue;
    out += dos_char(c) ? upper(c) : '_';
  }
  return out;
}

// BASE~N.EXT: as much of the base as fits in 8 characters beside the number.
std::string alias(int number, const std::string& base, const std::string& ext) {
  const std::string tail = "~" + std::to_string(number);
  const std::string a = base.substr(0, base_length - std::min(base_length - 1, tail.size())) + tail;
  return ext.empty() ? a : a + "." + ext;
}

}  // namespace

std::vector<std::string> short_names(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names(entries.size());
  std::vector<size_t> order;
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].name.empty() && entries[i].name[0] != '.') order.push_back(i);
  // Of two names that differ only in case, the one that keeps its own name is a file before a
  // directory, then the one written in lower case (as the listing shows it), then the first in
  // byte order.
  struct Rank {
    bool not_a_file, not_lower_case;
    std::string_view name;
    bool operator<(const Rank& o) const {
      return std::tie(not_a_file, not_lower_case, name) < std::tie(o.not_a_file, o.not_lower_case, o.name);
    }
  };
  std::vector<Rank> rank(entries.size());
  for (size_t i : order) {
    const std::string& n = entries[i].name;
    rank[i] = {entries[i].kind != FileKind::regular,
               std::any_of(n.begin(), n.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), n};
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });

  std::unordered_set<std::string> taken;
  std::vector<size_t> aliased;
  for (size_t i : order) {
    const std::optional<std::string> own = own_name(entries[i].name);
    if (own && taken.insert(*own).second) names[i] = *own;
    else aliased.push_back(i);
  }
  // Aliases are handed out in byte order of the host names, so they do not follow the host's
  // listing order.
  std::sort(aliased.begin(), aliased.end(), [&](size_t a, size_t b) { return entries[a].name < entries[b].name; });
  // Each alias takes the first free number. Every number below where the counter of its
  // prefix (the part of the base the alias keeps for numbers of that many digits) and extension
  // stands is taken, so the search goes on from there: many names sharing a prefix stay linear.
  std::unordered_map<std::string, int> last_number;
  for (size_t i : aliased) {
    const std::string_view name = entries[i].name;
    const size_t dot = name.rfind('.');
    std::string base = cleaned(name.substr(0, dot));
    std::string ext = dot == std::string_view::npos ? std::string{} : cleaned(name.substr(dot + 1));
    if (base.empty()) base = "_";
    ext = ext.substr(0, extension_length);
    for (int digits = 1, first = 1; names[i].empty(); ++digits, first *= 10) {
      const size_t kept = base_length - std::min(base_length - 1, static_cast<size_t>(digits) + 1);
      int& n = last_number[base.substr(0, kept) + "." + ext + "#" + std::to_string(digits)];
      n = std::max(n, first - 1);
      const int last = first * 10 - 1;
      while (n < last) {
        std::string a = alias(++n, base, ext);
        if (taken.insert(a).second) {
          names[i] = std::move(a);
          break;
        }
      }
    }
  }
  return names;
}

}  // namespace tv
