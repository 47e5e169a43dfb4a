// Any text as a key script: it parses into steps or is refused with a script error, and the
// steps hold only values the hosts can type.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Without a brace every character but a line end types itself.
  if (text.find('{') == std::string_view::npos) {
    size_t typed = 0;
    for (char c : text) typed += c != '\r' && c != '\n';
    if (tv::parse_key_script(text).size() != typed) std::abort();
    return 0;
  }
  try {
    for (const tv::ScriptStep& step : tv::parse_key_script(text)) {
      using Kind = tv::ScriptStep::Kind;
      switch (step.kind) {
        case Kind::character:
        case Kind::raw:
        case Kind::scan:
          if (step.value < 0 || step.value > 255) std::abort();
          break;
        case Kind::wait:
          if (step.value < 0) std::abort();
          break;
        case Kind::snap:
          if (step.name.empty() || step.name[0] == '.' || step.name.find_first_of("/\\") != std::string::npos)
            std::abort();
          break;
        case Kind::busy:
          if (step.busy_kind < 0 || step.busy_kind > 2 || step.value < 0 || step.value > 255) std::abort();
          break;
      }
    }
  } catch (const tv::ScriptError&) {
  }
  return 0;
}
