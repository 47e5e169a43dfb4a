#include "platform/key_script.hpp"

#include <cctype>
#include <cstdlib>
#include <map>

#include "console/keyboard.hpp"

namespace tv {

namespace {
using Kind = ScriptStep::Kind;

int parse_count(const std::string& token, const std::string& digits, int max) {
  char* end = nullptr;
  const long v = std::strtol(digits.c_str(), &end, 10);
  if (digits.empty() || *end != 0 || v < 0 || v > max) throw ScriptError("bad number in {" + token + "}");
  return static_cast<int>(v);
}

// One key token (no braces): the step it types.
ScriptStep key_step(const std::string& t) {
  static const std::map<std::string, std::pair<Kind, int>> named = {
      {"Enter", {Kind::raw, 13}},        {"Esc", {Kind::raw, 27}},           {"Tab", {Kind::raw, 9}},
      {"Backspace", {Kind::raw, 8}},     {"Space", {Kind::character, 32}},   {"Up", {Kind::scan, scan::up}},
      {"Down", {Kind::scan, scan::down}}, {"Left", {Kind::scan, scan::left}}, {"Right", {Kind::scan, scan::right}},
      {"Home", {Kind::scan, scan::home}}, {"End", {Kind::scan, scan::end}},   {"PgUp", {Kind::scan, scan::pgup}},
      {"PgDn", {Kind::scan, scan::pgdn}}, {"Ins", {Kind::scan, scan::ins}},   {"Del", {Kind::scan, scan::del}},
      {"Ctrl+Left", {Kind::scan, scan::ctrl_left}}, {"Ctrl+Right", {Kind::scan, scan::ctrl_right}},
      {"Alt+=", {Kind::scan, scan::alt_equals}}};
  if (auto it = named.find(t); it != named.end()) return {it->second.first, it->second.second};
  // F1..F10 only: {Foo} or {F11} is an unknown token, not a bad number.
  if (t.size() >= 2 && t.size() <= 3 && t[0] == 'F' && t.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int n = std::atoi(t.c_str() + 1);
    if (n >= 1 && n <= 10 && t[1] != '0') return {Kind::scan, scan::f1 + n - 1};
  }
  if (t.size() == 5 && t.rfind("Alt+", 0) == 0) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[4])));
    if (c >= 'A' && c <= 'Z') return {Kind::scan, scan::alt_letter(c)};
  }
  if (t.size() == 6 && t.rfind("Ctrl+", 0) == 0) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[5])));
    if (c >= 'A' && c <= 'Z') return {Kind::raw, c - 'A' + 1};
  }
  if (t.rfind("Code ", 0) == 0) return {Kind::raw, parse_count(t, t.substr(5), 255)};
  if (t.rfind("Scan ", 0) == 0) return {Kind::scan, parse_count(t, t.substr(5), 255)};
  throw ScriptError("unknown key script token {" + t + "}");
}
}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) {
  std::vector<ScriptStep> steps;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c != '{') {
      steps.push_back({Kind::character, static_cast<unsigned char>(c)});
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      steps.push_back({Kind::character, '{'});
      ++i;
      continue;
    }
    // {Busy {Esc}} holds a braced key inside it: its close is the one after the inner close.
    const bool nested = text.substr(i + 1, 6) == "Busy {";
    size_t close = text.find('}', i + 1);
    if (nested && close != std::string_view::npos) close = text.find('}', close + 1);
    if (close == std::string_view::npos) throw ScriptError("key script: \"{\" without \"}\"");
    const std::string t(text.substr(i + 1, close - i - 1));
    i = close;
    if (!t.empty() && t[0] == '#') continue;
    if (t.rfind("Wait ", 0) == 0) {
      steps.push_back({Kind::wait, parse_count(t, t.substr(5), 100000000)});
    } else if (t.rfind("Snap ", 0) == 0) {
      const std::string name = t.substr(5);
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
        throw ScriptError("bad snap name in {" + t + "}");
      ScriptStep s{Kind::snap};
      s.name = name;
      steps.push_back(s);
    } else if (t.rfind("Busy ", 0) == 0) {
      std::string k = t.substr(5);
      if (k.size() > 2 && k.front() == '{' && k.back() == '}') k = k.substr(1, k.size() - 2);
      ScriptStep inner = k.size() == 1 ? ScriptStep{Kind::character, static_cast<unsigned char>(k[0])} : key_step(k);
      ScriptStep s{Kind::busy, inner.value};
      s.busy_kind = inner.kind == Kind::character ? 0 : inner.kind == Kind::raw ? 1 : 2;
      steps.push_back(s);
    } else {
      steps.push_back(key_step(t));
    }
  }
  return steps;
}

void type_script_key(Keyboard& keyboard, const ScriptStep& s) {
  int kind = s.kind == Kind::character ? 0 : s.kind == Kind::raw ? 1 : 2;
  if (s.kind == Kind::busy) kind = s.busy_kind;
  if (kind == 0) {
    keyboard.type_char(static_cast<uint8_t>(s.value));
  } else if (kind == 1) {
    keyboard.push(std::string(1, static_cast<char>(s.value)));
  } else {
    keyboard.type_scan(s.value);
  }
}

}  // namespace tv
