#pragma once
// Number text (how numbers become text on screen and in files) and picture formats.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Number text of a single-precision value: a sign position (blank, or "-") then the digits,
// no zero before the point (" .5", "-.25"), at most 7 significant digits, no trailing zeros,
// exponent form with E and a signed two-digit exponent (" 1E+07", "-1.234567E-05") when the
// fixed form would need more than 7 digit positions. No trailing blank.
std::string number_text(float v);

// The same text in a buffer of its own, for the writers of many numbers: no allocation.
struct NumberChars {
  static constexpr size_t room = 48;  // a sign, 16 digits, 15 zeros after the point, an exponent
  char text[room];
  size_t size = 0;
  operator std::string_view() const { return {text, size}; }
};
NumberChars number_chars(float v);
NumberChars number_chars_double(double v);

// The same for a double-precision value (up to 16 significant digits, exponent letter D).
std::string number_text_double(double v);

// The same from the exact decimal expansion alone, which the two above fall back on where three
// digits past the kept ones leave a rounding open; for the tests that hold them equal.
std::string number_text_long_form(float v);
std::string number_text_double_long_form(double v);

// The print_using form of one value: "#" digit positions, at most one ".", an optional leading
// "+"; rounded to the places after the point; "%" in front of a value too wide for the picture.
std::string format_using(std::string_view picture, double v);
std::string format_using_long_form(std::string_view picture, double v);
// The same into out, which holds format_using_room(picture) bytes; the length written.
constexpr size_t format_using_room(std::string_view picture) { return 2 * picture.size() + 320; }
size_t format_using_to(char* out, std::string_view picture, double v);

// The system routine print_using_at's field: digits of a number text copied into the picture,
// cut not rounded; "" for an empty or over-long (>20) text or picture.
std::string picture_field(std::string_view picture, std::string_view number_text);
// The same into out, which holds picture_field_room bytes; the length written.
constexpr size_t picture_field_room = 24;
size_t picture_field_to(char* out, std::string_view picture, std::string_view number_text);

// Reading a number the way the system reads its own number text. Blanks (and tabs and line ends)
// are skipped wherever they stand; reading stops at the first character that cannot continue the
// number. A text without digits gives 0.
double read_number(std::string_view text);

// The number an item holds when the whole item is one number in a form read_number reads
// (blanks skipped wherever they stand); nothing for an item without digits ("NaN", "Inf", "abc",
// "-") or with anything after its number ("12abc", "1E"). An empty item is 0, as it always was.
std::optional<double> read_whole_number(std::string_view item);

}  // namespace tv
