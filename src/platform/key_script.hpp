#pragma once
// Key scripts: characters type themselves, {Token}s name keys, waits, snaps, pictures and busy
// keys.
#include <memory>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct ScriptStep {
  enum class Kind { character, raw, scan, wait, snap, busy, picture } kind;
  int value = 0;       // character code, scan code or ticks
  std::string name;    // snap or picture name (none for the picture key)
  int busy_kind = 0;   // for busy: 0 character, 1 raw, 2 scan
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A key script read a step at a time as the run takes its keys, holding only the token at hand,
// so a script of any length runs in the same memory.
class KeyScriptReader {
 public:
  // Over a script's text; a malformed script is refused here, before any key is typed.
  explicit KeyScriptReader(std::string text);
  // Over a file, read as a stream. A regular file is checked whole first (one pass that keeps
  // nothing) and then read again from its start; a pipe or device can be read only once, so a
  // malformed token in it is refused when it is reached.
  static KeyScriptReader open_file(const std::string& path);

  // The next step; none at the end of the script. Throws ScriptError at a malformed token.
  std::optional<ScriptStep> next();
  // The steps not yet taken, all at once.
  std::vector<ScriptStep> rest();
  // Whether the whole script was found sound before the first step.
  bool checked() const { return checked_; }
  // No token but a comment is longer: a brace left open in a stream is refused without holding
  // the rest of the stream.
  static constexpr size_t max_token = 1024;

 private:
  struct Unchecked {};
  KeyScriptReader(Unchecked, std::unique_ptr<std::streambuf> in) : in_(std::move(in)) {}
  void check_whole();
  // The text between the braces of a token after its "{" (nothing for a comment).
  std::optional<std::string> token();

  std::unique_ptr<std::streambuf> in_;
  bool checked_ = false;

  friend std::vector<ScriptStep> parse_key_script(std::string_view text);
};

// The whole script's steps at once (tests, the monkey and the window's typed-first keys).
std::vector<ScriptStep> parse_key_script(std::string_view text);

class Keyboard;
// Types a key step (a character, raw code, scan code, or the key of a busy step) into the keyboard.
void type_script_key(Keyboard& keyboard, const ScriptStep& step);

}  // namespace tv
