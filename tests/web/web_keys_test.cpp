// The page's key events (KeyboardEvent.code and .key) as the PC keys the window gives.
#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "platform/pc_keys.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

constexpr KeyModifiers none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
constexpr uint8_t caps = caps_lock_bit, num = num_lock_bit;

struct WebKeyCase {
  const char* name;
  const char* code;
  const char* key;
  KeyModifiers mods;
  uint8_t flags;
  std::string pc;
};

std::string ext(int scan_code) { return extended_key(scan_code); }

class WebKeys : public testing::TestWithParam<WebKeyCase> {};

TEST_P(WebKeys, GiveThePcKey) {
  const WebKeyCase& c = GetParam();
  const PcKey k = translate_web_key(c.code, c.key, c.mods, c.flags);
  EXPECT_EQ(k.key, c.pc);
  EXPECT_EQ(k.toggle, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, WebKeys,
    testing::Values(
        WebKeyCase{"letter", "KeyA", "a", none, 0, "a"},
        WebKeyCase{"shifted_letter", "KeyA", "A", shift, 0, "A"},
        WebKeyCase{"host_caps_lock_ignored", "KeyA", "A", none, 0, "a"},
        WebKeyCase{"program_caps_lock", "KeyA", "a", none, caps, "A"},
        WebKeyCase{"shift_undoes_caps_lock", "KeyA", "A", shift, caps, "a"},
        WebKeyCase{"layout_letter", "KeyQ", "a", none, 0, "a"},  // AZERTY
        WebKeyCase{"digit", "Digit1", "1", none, caps, "1"},
        WebKeyCase{"shifted_digit_us_mapping", "Digit6", "^", shift, 0, "^"},
        WebKeyCase{"shifted_quote", "Quote", "\"", shift, 0, "\""},
        WebKeyCase{"space", "Space", " ", none, 0, " "},
        WebKeyCase{"ctrl_letter", "KeyZ", "z", ctrl, caps, "\x1A"},
        WebKeyCase{"ctrl_bracket", "BracketLeft", "[", ctrl, 0, "\x1B"},
        WebKeyCase{"alt_letter", "KeyA", "a", alt, 0, ext(30)},
        WebKeyCase{"alt_equals", "Equal", "=", alt, 0, ext(131)},
        WebKeyCase{"enter", "Enter", "Enter", none, 0, "\r"},
        WebKeyCase{"keypad_enter", "NumpadEnter", "Enter", none, 0, "\r"},
        WebKeyCase{"esc", "Escape", "Escape", none, 0, "\x1B"},
        WebKeyCase{"backspace", "Backspace", "Backspace", none, 0, "\b"},
        WebKeyCase{"shift_tab", "Tab", "Tab", shift, 0, ext(15)},
        WebKeyCase{"f1", "F1", "F1", none, 0, ext(59)},
        WebKeyCase{"alt_f10", "F10", "F10", alt, 0, ext(113)},
        WebKeyCase{"up", "ArrowUp", "ArrowUp", none, num, ext(72)},
        WebKeyCase{"ctrl_right", "ArrowRight", "ArrowRight", ctrl, 0, ext(116)},
        WebKeyCase{"page_down", "PageDown", "PageDown", none, 0, ext(81)},
        WebKeyCase{"home", "Home", "Home", none, 0, ext(71)},
        WebKeyCase{"end", "End", "End", none, 0, ext(79)},
        WebKeyCase{"insert", "Insert", "Insert", none, 0, ext(82)},
        WebKeyCase{"delete", "Delete", "Delete", none, 0, ext(83)},
        WebKeyCase{"keypad_digit_with_num_lock", "Numpad7", "7", none, num, "7"},
        WebKeyCase{"keypad_home_without", "Numpad7", "Home", none, 0, ext(71)},
        WebKeyCase{"keypad_shift_inverts", "Numpad1", "End", shift, 0, "1"},
        WebKeyCase{"keypad_plus", "NumpadAdd", "+", none, 0, "+"},
        WebKeyCase{"shift_alone", "ShiftLeft", "Shift", shift, 0, ""},
        WebKeyCase{"non_ascii_character", "KeyE", "\xC3\xA9", none, 0, "e"},
        WebKeyCase{"unknown_key", "MediaPlayPause", "MediaPlayPause", none, 0, ""}),
    test::CaseName{});

TEST(WebKeys, LockKeysToggleTheProgramsBits) {
  EXPECT_EQ(translate_web_key("CapsLock", "CapsLock", none, 0).toggle, caps_lock_bit);
  EXPECT_EQ(translate_web_key("NumLock", "NumLock", none, num).toggle, num_lock_bit);
}

TEST(WebKeys, BrowserShortcutsStayTheBrowsers) {
  EXPECT_TRUE(browser_keeps_key("KeyR", ctrl));
  EXPECT_TRUE(browser_keeps_key("KeyI", KeyModifiers{true, true, false}));
  EXPECT_TRUE(browser_keeps_key("F11", none));
  EXPECT_FALSE(browser_keeps_key("F12", none));  // the picture key
  EXPECT_TRUE(browser_keeps_key("F12", ctrl));
  EXPECT_FALSE(browser_keeps_key("F1", none));
  EXPECT_FALSE(browser_keeps_key("KeyA", ctrl));
  EXPECT_FALSE(browser_keeps_key("KeyA", alt));
}

}  // namespace
}  // namespace tv
