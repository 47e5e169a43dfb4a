#pragma once
// Key presses as PC keys, for every host: one table from key positions to the PC's scan codes and
// ASCII codes. A host names the key's position (its own scan code mapped to a KeyPosition, or the
// page's KeyboardEvent.code) and, for a key that types a character, that character unshifted.
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct PcKey {
  std::string key;     // "" for none, one character, or NUL + scan code
  uint8_t toggle = 0;  // the shift-state bit a lock key flips
  bool extended() const { return key.size() == 2 && key[0] == '\0'; }
};

// Keys whose meaning follows their position, not the layout; `other` is a key that types the
// character it is given (or nothing).
enum class KeyPosition : uint8_t {
  other,
  home, up, page_up, left, right, end, down, page_down, insert, del,
  kp_0, kp_1, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9, kp_period,
  kp_enter, kp_plus, kp_minus, kp_multiply, kp_divide,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  enter, escape, backspace, tab, caps_lock, num_lock,
};

struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};

// Shift, Ctrl and Alt come from the modifiers; Caps Lock and Num Lock from the program's own
// shift-state byte (flags), never from the host's lock lights. A printable key gives the host
// layout's unshifted character (ASCII) and gets the US shift mapping.
PcKey translate_pc_key(KeyPosition position, int32_t unshifted, KeyModifiers m, uint8_t flags);

// The page's keys: KeyboardEvent.code names the position, KeyboardEvent.key the character.
KeyPosition key_position_of_code(std::string_view code);
PcKey translate_web_key(std::string_view code, std::string_view key, KeyModifiers m, uint8_t flags);
// Browser shortcuts the page leaves to the browser (reload, tabs, zoom, full screen, developer
// tools but plain F12, the picture key), even where they would type a key.
bool browser_keeps_key(std::string_view code, KeyModifiers m);

}  // namespace tv
