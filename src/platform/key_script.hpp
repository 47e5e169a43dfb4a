#pragma once
// Key scripts: characters type themselves, {Token}s name keys, waits, snaps and busy keys.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct ScriptStep {
  enum class Kind { character, raw, scan, wait, snap, busy } kind;
  int value = 0;       // character code, scan code or ticks
  std::string name;    // snap name
  int busy_kind = 0;   // for busy: 0 character, 1 raw, 2 scan
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<ScriptStep> parse_key_script(std::string_view text);

class Keyboard;
// Types a key step (a character, raw code, scan code, or the key of a busy step) into the keyboard.
void type_script_key(Keyboard& keyboard, const ScriptStep& step);

}  // namespace tv
