#include "platform/pc_keys.hpp"

#include <cstring>

#include "console/keyboard.hpp"

namespace tv {

namespace {

using P = KeyPosition;

// The grey cursor block, and the keypad with Num Lock off: PC scan codes plain and with Ctrl.
struct NavKey {
  KeyPosition position;
  char digit;  // what the keypad key types with Num Lock on (0: a grey key)
  int plain, ctrl;
};
constexpr NavKey nav_keys[] = {
    {P::home,      0,   71, 119}, {P::kp_7,      '7', 71, 119},
    {P::up,        0,   72, 141}, {P::kp_8,      '8', 72, 141},
    {P::page_up,   0,   73, 132}, {P::kp_9,      '9', 73, 132},
    {P::left,      0,   75, 115}, {P::kp_4,      '4', 75, 115},
    {P::kp_5,      '5', 0,  0},
    {P::right,     0,   77, 116}, {P::kp_6,      '6', 77, 116},
    {P::end,       0,   79, 117}, {P::kp_1,      '1', 79, 117},
    {P::down,      0,   80, 145}, {P::kp_2,      '2', 80, 145},
    {P::page_down, 0,   81, 118}, {P::kp_3,      '3', 81, 118},
    {P::insert,    0,   82, 146}, {P::kp_0,      '0', 82, 146},
    {P::del,       0,   83, 147}, {P::kp_period, '.', 83, 147},
};

// Function keys: scan codes plain, with Shift, Ctrl and Alt.
struct FunctionKey {
  KeyPosition position;
  int plain, shift, ctrl, alt;
};
constexpr FunctionKey function_keys[] = {
    {P::f1,  59, 84, 94,  104}, {P::f2,  60, 85, 95,  105},
    {P::f3,  61, 86, 96,  106}, {P::f4,  62, 87, 97,  107},
    {P::f5,  63, 88, 98,  108}, {P::f6,  64, 89, 99,  109},
    {P::f7,  65, 90, 100, 110}, {P::f8,  66, 91, 101, 111},
    {P::f9,  67, 92, 102, 112}, {P::f10, 68, 93, 103, 113},
    {P::f11, 133, 135, 137, 139}, {P::f12, 134, 136, 138, 140},
};

// Keys that type a character whatever the locks; Ctrl gives the second code (-1: the first).
struct CharKey {
  KeyPosition position;
  int plain, ctrl;
};
constexpr CharKey char_keys[] = {
    {P::enter,       13, 10},  {P::kp_enter,  13, 10},
    {P::escape,      27, -1},  {P::backspace, 8,  127},
    {P::kp_plus,     '+', -1}, {P::kp_minus,  '-', -1},
    {P::kp_multiply, '*', -1}, {P::kp_divide, '/', -1},
};

// The US keyboard's shifted punctuation and digits.
constexpr char us_plain[] = "`1234567890-=[]\\;',./";
constexpr char us_shift[] = "~!@#$%^&*()_+{}|:\"<>?";

// Ctrl with punctuation: the control codes a PC gives (Ctrl+2 is the extended code 3).
struct CtrlChar {
  char c;
  int code;
};
constexpr CtrlChar ctrl_chars[] = {{'[', 27}, {'\\', 28}, {']', 29}, {'6', 30}, {'-', 31}};

// The page's position names (KeyboardEvent.code) of the keys above.
struct CodeName {
  KeyPosition position;
  std::string_view code;
};
constexpr CodeName code_names[] = {
    {P::home, "Home"},          {P::up, "ArrowUp"},           {P::page_up, "PageUp"},
    {P::left, "ArrowLeft"},     {P::right, "ArrowRight"},     {P::end, "End"},
    {P::down, "ArrowDown"},     {P::page_down, "PageDown"},   {P::insert, "Insert"},
    {P::del, "Delete"},
    {P::kp_0, "Numpad0"}, {P::kp_1, "Numpad1"}, {P::kp_2, "Numpad2"}, {P::kp_3, "Numpad3"},
    {P::kp_4, "Numpad4"}, {P::kp_5, "Numpad5"}, {P::kp_6, "Numpad6"}, {P::kp_7, "Numpad7"},
    {P::kp_8, "Numpad8"}, {P::kp_9, "Numpad9"}, {P::kp_period, "NumpadDecimal"},
    {P::kp_enter, "NumpadEnter"},  {P::kp_plus, "NumpadAdd"},     {P::kp_minus, "NumpadSubtract"},
    {P::kp_multiply, "NumpadMultiply"}, {P::kp_divide, "NumpadDivide"},
    {P::f1, "F1"}, {P::f2, "F2"}, {P::f3, "F3"}, {P::f4, "F4"}, {P::f5, "F5"}, {P::f6, "F6"},
    {P::f7, "F7"}, {P::f8, "F8"}, {P::f9, "F9"}, {P::f10, "F10"}, {P::f11, "F11"}, {P::f12, "F12"},
    {P::enter, "Enter"},        {P::escape, "Escape"},        {P::backspace, "Backspace"},
    {P::tab, "Tab"},            {P::caps_lock, "CapsLock"},   {P::num_lock, "NumLock"},
};

// The US character of a printable key's position, for when the layout's own is hidden by Shift.
struct CodeChar {
  std::string_view code;
  char c;
};
constexpr CodeChar code_chars[] = {
    {"Backquote", '`'}, {"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''}, {"Comma", ','}, {"Period", '.'},
    {"Slash", '/'}, {"Space", ' '},
};

PcKey text(int code) { return PcKey{std::string(1, static_cast<char>(code))}; }
PcKey scan_key(int code) { return PcKey{extended_key(code)}; }

PcKey printable(char c, KeyModifiers m, bool caps) {
  if (c >= 'a' && c <= 'z') {
    if (m.alt) return scan_key(scan::alt_letter(c));
    if (m.ctrl) return text(c - 'a' + 1);
    return text(m.shift != caps ? c - 'a' + 'A' : c);
  }
  if (m.alt) {
    if (c >= '1' && c <= '9') return scan_key(120 + c - '1');
    if (c == '0') return scan_key(129);
    if (c == '-') return scan_key(130);
    if (c == '=') return scan_key(scan::alt_equals);
    return {};
  }
  if (m.ctrl) {
    if (c == '2') return scan_key(3);
    if (c == ' ') return text(' ');
    for (const CtrlChar& k : ctrl_chars)
      if (k.c == c) return text(k.code);
    return {};
  }
  if (m.shift) {
    if (const char* p = std::strchr(us_plain, c)) return text(us_shift[p - us_plain]);
  }
  return text(static_cast<unsigned char>(c));
}

// The position's own character: a letter or digit key's, or a punctuation key's on a US keyboard.
char us_char_of_code(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  for (const CodeChar& k : code_chars)
    if (k.code == code) return k.c;
  return 0;
}

}  // namespace

PcKey translate_pc_key(KeyPosition position, int32_t unshifted, KeyModifiers m, uint8_t flags) {
  const bool caps = flags & caps_lock_bit, num = flags & num_lock_bit;

  if (position == P::caps_lock) return PcKey{{}, caps_lock_bit};
  if (position == P::num_lock) return PcKey{{}, num_lock_bit};

  for (const FunctionKey& k : function_keys)
    if (k.position == position) return scan_key(m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift ? k.shift : k.plain);

  for (const NavKey& k : nav_keys) {
    if (k.position != position) continue;
    // On the keypad Shift inverts Num Lock, as on the PC. Alt with a keypad key is left unassigned.
    if (k.digit && m.alt) return {};
    if (k.digit && num != m.shift) return text(k.digit);
    const int code = m.ctrl ? k.ctrl : k.plain;
    return code ? scan_key(code) : PcKey{};
  }

  for (const CharKey& k : char_keys)
    if (k.position == position) return text(m.ctrl && k.ctrl >= 0 ? k.ctrl : k.plain);

  if (position == P::tab) return m.shift ? scan_key(15) : text(9);

  if (unshifted >= ' ' && unshifted < 127) return printable(static_cast<char>(unshifted), m, caps);
  return {};
}

KeyPosition key_position_of_code(std::string_view code) {
  for (const CodeName& k : code_names)
    if (k.code == code) return k.position;
  return P::other;
}

PcKey translate_web_key(std::string_view code, std::string_view key, KeyModifiers m, uint8_t flags) {
  const KeyPosition position = key_position_of_code(code);
  if (position != P::other) return translate_pc_key(position, 0, m, flags);
  // The layout's character where the key shows it: a letter in either case (Caps Lock is the
  // program's), any character typed without Shift. Under Shift, the position's US character.
  int32_t unshifted = us_char_of_code(code);
  const bool one_ascii = key.size() == 1 && key[0] >= ' ' && key[0] < 127;
  if (one_ascii) {
    const char c = key[0];
    if (c >= 'A' && c <= 'Z') {
      unshifted = c - 'A' + 'a';
    } else if ((c >= 'a' && c <= 'z') || !m.shift || unshifted == 0) {
      unshifted = static_cast<unsigned char>(c);
    }
  }
  return translate_pc_key(P::other, unshifted, m, flags);
}

bool browser_keeps_key(std::string_view code, KeyModifiers m) {
  if (code == "F11") return true;
  if (code == "F12") return m.shift || m.ctrl || m.alt;  // plain F12 is the page's picture key
  if (m.ctrl && m.shift) return true;  // developer tools, reopen tab, hard reload
  if (m.ctrl) {
    for (std::string_view c : {"KeyR", "KeyT", "KeyW", "KeyN", "KeyL", "KeyQ", "Tab", "Equal", "Minus", "Digit0"})
      if (code == c) return true;
  }
  return false;
}

}  // namespace tv
