#include "platform/key_script.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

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

// A step that writes files named in the token into the dump directory: a plain file name.
ScriptStep named_step(Kind kind, const std::string& token, const std::string& name) {
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
    throw ScriptError(std::string("bad ") + (kind == Kind::snap ? "snap" : "picture") + " name in {" + token + "}");
  ScriptStep s{kind};
  s.name = name;
  return s;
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

KeyScriptReader::KeyScriptReader(std::string text)
    : in_(std::make_unique<std::stringbuf>(std::move(text), std::ios::in)) {
  check_whole();
}

KeyScriptReader KeyScriptReader::open_file(const std::string& path) {
  // A directory opens as a stream on this system and reads as nothing: refuse it like a missing file.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) throw ScriptError("cannot read key script " + path + ": a directory");
  auto file = std::make_unique<std::filebuf>();
  if (!file->open(path, std::ios::in | std::ios::binary)) throw ScriptError("cannot read key script " + path);
  KeyScriptReader reader(Unchecked{}, std::move(file));
  // Only a regular file is sure to read the same twice (and to end: /dev/zero does not).
  if (std::filesystem::is_regular_file(status)) reader.check_whole();
  return reader;
}

void KeyScriptReader::check_whole() {
  while (next()) {
  }
  if (in_->pubseekpos(0, std::ios::in) != std::streampos(0)) throw ScriptError("key script: cannot read it again");
  checked_ = true;
}

std::optional<std::string> KeyScriptReader::token() {
  constexpr int end = std::char_traits<char>::eof();
  auto unclosed = [] { return ScriptError("key script: \"{\" without \"}\""); };
  std::string t;
  if (in_->sgetc() == '#') {
    for (int c; (c = in_->sbumpc()) != '}';)
      if (c == end) throw unclosed();
    return std::nullopt;
  }
  // {Busy {Esc}} holds a braced key inside it: its close is the one after the inner close.
  bool inner_closed = false;
  for (;;) {
    const int c = in_->sbumpc();
    if (c == end) throw unclosed();
    if (c == '}') {
      if (inner_closed || t.rfind("Busy {", 0) != 0) return t;
      inner_closed = true;
    }
    if (t.size() == max_token)
      throw ScriptError("key script: a token longer than " + std::to_string(max_token) + " characters");
    t += static_cast<char>(c);
  }
}

std::optional<ScriptStep> KeyScriptReader::next() {
  constexpr int end = std::char_traits<char>::eof();
  for (;;) {
    const int c = in_->sbumpc();
    if (c == end) return std::nullopt;
    if (c == '\r' || c == '\n') continue;
    if (c != '{') return ScriptStep{Kind::character, c};
    if (in_->sgetc() == '{') {
      in_->sbumpc();
      return ScriptStep{Kind::character, '{'};
    }
    const std::optional<std::string> read = token();
    if (!read) continue;  // a comment
    const std::string& t = *read;
    if (t.rfind("Wait ", 0) == 0) return ScriptStep{Kind::wait, parse_count(t, t.substr(5), 100000000)};
    if (t.rfind("Snap ", 0) == 0) return named_step(Kind::snap, t, t.substr(5));
    if (t == "Picture") return ScriptStep{Kind::picture};
    if (t.rfind("Picture ", 0) == 0) return named_step(Kind::picture, t, t.substr(8));
    if (t.rfind("Busy ", 0) == 0) {
      std::string k = t.substr(5);
      if (k.size() > 2 && k.front() == '{' && k.back() == '}') k = k.substr(1, k.size() - 2);
      ScriptStep inner = k.size() == 1 ? ScriptStep{Kind::character, static_cast<unsigned char>(k[0])} : key_step(k);
      ScriptStep s{Kind::busy, inner.value};
      s.busy_kind = inner.kind == Kind::character ? 0 : inner.kind == Kind::raw ? 1 : 2;
      return s;
    }
    return key_step(t);
  }
}

std::vector<ScriptStep> KeyScriptReader::rest() {
  std::vector<ScriptStep> steps;
  while (auto s = next()) steps.push_back(std::move(*s));
  return steps;
}

std::vector<ScriptStep> parse_key_script(std::string_view text) {
  return KeyScriptReader(KeyScriptReader::Unchecked{}, std::make_unique<std::stringbuf>(std::string(text), std::ios::in))
      .rest();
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
