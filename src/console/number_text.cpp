#include "console/number_text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace tv {

namespace {

// Extra digits asked of the exact decimal expansion, so that a digit string can be rounded
// half away from zero (as BASIC rounds) rather than by the C library's ties-to-even.
constexpr int guard_digits = 30;

std::string printed(const char* format, int precision, double v) {
  // One formatting pass for every value of usual size; the widest ones are measured first.
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, format, precision, v);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), format, precision, v);
  s.resize(static_cast<size_t>(n));
  return s;
}

// Keeps the first n of the len digits at d, rounding on the digit after them; true when the
// carry ran out of digits: d then holds "1" and n - 1 zeros, and the value's power of ten is one
// more.
bool round_digits(char* d, size_t len, size_t n) {
  if (n >= len || d[n] < '5') return false;
  for (size_t i = n; i-- > 0;) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  if (n > 0) d[0] = '1';
  return true;
}

// The digits kept from rounding a digit string: the first `digits`, rounded half away from zero,
// and the power of ten of the first after the rounding.
struct RoundedDigits {
  char d[64];
  size_t size = 0;
  int e = 0;
};

// Takes the digits of a scientific form "d.ddd" + "e±XX" (e_at the letter's place) and rounds
// them to `digits`.
void take_scientific(std::string_view text, size_t e_at, int power, int digits, RoundedDigits& r) {
  r.d[0] = text[0];
  const size_t after = std::min(e_at - 2, sizeof r.d - 1);
  std::memcpy(r.d + 1, text.data() + 2, after);
  r.size = std::min(after + 1, static_cast<size_t>(digits));
  r.e = power;
  if (round_digits(r.d, after + 1, static_cast<size_t>(digits))) ++r.e;
}

// From the exact decimal expansion (the C library's long form), for the values the short form
// cannot decide.
void exact_digits(double a, int digits, RoundedDigits& r) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1 + guard_digits, a);
  const std::string_view sci(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
  const size_t e_at = sci.find('e');
  take_scientific(sci, e_at, std::atoi(buf + e_at + 1), digits, r);
}

// a in the scientific or fixed form with `precision` digits after the point, correctly rounded,
// into buf; its length, or 0 when it does not fit. std::to_chars where the standard library has
// it for floating point, else the C library's printf, which rounds as correctly.
size_t rounded_form(char* buf, size_t size, double a, bool scientific, int precision) {
#if defined(__cpp_lib_to_chars)
  const std::to_chars_result out =
      std::to_chars(buf, buf + size, a, scientific ? std::chars_format::scientific : std::chars_format::fixed, precision);
  return out.ec == std::errc{} ? static_cast<size_t>(out.ptr - buf) : 0;
#else
  const int n = std::snprintf(buf, size, scientific ? "%.*e" : "%.*f", precision, a);
  return n > 0 && static_cast<size_t>(n) < size ? static_cast<size_t>(n) : 0;
#endif
}

// Three digits past the kept ones, correctly rounded, decide the rounding unless
// they are "500": the exact value may then lie on either side of the tie, and the long form
// decides. Otherwise both roundings agree, since the three digits are within half a unit of the
// exact ones. Nothing (false) for a value left to the long form.
bool short_digits(double a, int digits, RoundedDigits& r) {
  char buf[64];
  const size_t length = rounded_form(buf, sizeof buf, a, true, digits + 2);
  if (length == 0) return false;
  const std::string_view text(buf, length);
  const size_t e_at = text.find('e');
  if (text.substr(e_at - 3, 3) == "500") return false;
  // The exponent is "e+XX", "e-XX" or three digits; read by hand, it is the hot path.
  int power = 0;
  for (size_t i = e_at + 2; i < length; ++i) power = power * 10 + (buf[i] - '0');
  take_scientific(text, e_at, text[e_at + 1] == '-' ? -power : power, digits, r);
  return true;
}

// Powers of ten from 1e-60 to 1e60 as doubles, each within half a double ulp; exact up to 1e22.
const std::array<double, 121> tens = [] {
  std::array<double, 121> t{};
  for (int i = -60; i <= 60; ++i) t[static_cast<size_t>(i + 60)] = std::stod("1e" + std::to_string(i));
  return t;
}();

double ten_to(int k) { return tens[static_cast<size_t>(k + 60)]; }

// The power of two of a positive finite double.
int binary_exponent(double a) { return static_cast<int>((std::bit_cast<uint64_t>(a) >> 52) & 0x7ff) - 1023; }

// How near a tie, in units of the last kept digit, a scaled value is left to the digit forms:
// far above what a scaling may be off by (a few 1e-9 of a unit for singles, 1e-7 for pictures).
constexpr double tie_margin = 1e-6;

// a·p rounded half away from zero to a whole number, where scaled is a·p in double precision
// and p is exact or within half an ulp. Within tie_margin of a tie that needs the product
// exact, which it is when p is exact and the rounding error fma(a, p, −scaled) is 0 (a value
// with few digits, such as 2.5 in a picture with no places); nothing otherwise.
std::optional<int64_t> rounded_unless_near_tie(double scaled, double a, double p, bool p_exact) {
  // scaled is below 10^9 and not negative, so the cut towards zero is the whole part.
  const auto whole = static_cast<int64_t>(scaled);
  const double part = scaled - static_cast<double>(whole);  // exact
  if (std::fabs(part - 0.5) <= tie_margin && !(p_exact && std::fma(a, p, -scaled) == 0)) return std::nullopt;
  return whole + (part >= 0.5 ? 1 : 0);
}

// The powers of ten exact in double precision.
bool exact_power(int k) { return k >= 0 && k <= 22; }

// The two digits of 0..99 at 2n.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The seven digits of 0 <= q < 10^7 into out, by pairs.
void seven_digits(char* out, int64_t q) {
  const auto pair = [](char* at, int64_t n) { std::memcpy(at, digit_pairs + 2 * n, 2); };
  const int64_t high = q / 10000, low = q % 10000;
  out[0] = static_cast<char>('0' + high / 100);
  pair(out + 1, high % 100);
  pair(out + 3, low / 100);
  pair(out + 5, low % 100);
}

// The seven digits of a positive single by one scaling in double precision. With k the power of
// ten of its first digit, a·10^(6−k) lies in [10^6, 10^7) and is known to within 3e-9 of a unit
// (the power of ten and the product are each within half a double ulp), so away from a tie it
// rounds as the exact value does. Next to a power of ten either k gives the same rounded digits.
// Nothing (false) near a tie: left to the three-digit form.
bool scaled_single_digits(double a, RoundedDigits& r) {
  int k = (binary_exponent(a) * 78913) >> 18;  // floor(e2·log10 2): the power of ten or one less
  double scaled = a * ten_to(6 - k);
  if (scaled >= 1e7) scaled = a * ten_to(6 - ++k);
  if (scaled < 1e6) scaled = a * ten_to(6 - --k);
  const std::optional<int64_t> q = rounded_unless_near_tie(scaled, a, ten_to(6 - k), exact_power(6 - k));
  if (!q) return false;
  int64_t digits = *q;
  if (digits == 10'000'000) {
    digits = 1'000'000;
    ++k;
  }
  seven_digits(r.d, digits);
  r.size = 7;
  r.e = k;
  return true;
}

// Copies a literal into out; its length.
size_t put_literal(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return s.size();
}

// Number text with at most `digits` significant digits. With e the power of ten of the first
// significant digit after rounding, the fixed form is used when -(digits - 1) <= e < digits and
// no digit falls more than `digits` places after the point; otherwise the exponent form.
// For singles that gives " 1234567", " .0001234", " .000001", but " 1.234568E+07",
// " 1.234567E-04" and " 1E-07". Every digit that rounding kept is written, so reading the text
// back gives the value again.
enum class Digits { scaled_single, three_past, exact };

size_t basic_number(char* text, double v, int digits, char letter, Digits source) {
  if (std::isnan(v)) return put_literal(text, " NaN");
  if (std::isinf(v)) return put_literal(text, v < 0 ? "-Inf" : " Inf");
  if (v == 0) return put_literal(text, " 0");

  RoundedDigits r;
  const double a = std::fabs(v);
  const bool found = (source == Digits::scaled_single && scaled_single_digits(a, r)) ||
                     (source != Digits::exact && short_digits(a, digits, r));
  if (!found) exact_digits(a, digits, r);
  std::string_view d(r.d, r.size);
  const int e = r.e;
  while (d.size() > 1 && d.back() == '0') d.remove_suffix(1);
  const int s = static_cast<int>(d.size());

  // At most a sign, 16 digits, 15 zeros after the point and an exponent.
  char* at = text;
  *at++ = v < 0 ? '-' : ' ';
  const auto put = [&](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
  if (e >= -(digits - 1) && e < digits && s - e - 1 <= digits) {
    if (e < 0) {
      *at++ = '.';
      at = std::fill_n(at, -e - 1, '0');
      put(d);
    } else if (s <= e + 1) {
      put(d);
      at = std::fill_n(at, e + 1 - s, '0');
    } else {
      put(d.substr(0, static_cast<size_t>(e + 1)));
      *at++ = '.';
      put(d.substr(static_cast<size_t>(e + 1)));
    }
    return static_cast<size_t>(at - text);
  }
  *at++ = d[0];
  if (s > 1) {
    *at++ = '.';
    put(d.substr(1));
  }
  *at++ = letter;
  *at++ = e < 0 ? '-' : '+';
  const int power = std::abs(e);
  if (power < 10) *at++ = '0';
  at = std::to_chars(at, text + NumberChars::room, power).ptr;
  return static_cast<size_t>(at - text);
}

NumberChars number_chars_of(double v, int digits, char letter, Digits source) {
  NumberChars n;
  n.size = basic_number(n.text, v, digits, letter, source);
  return n;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

NumberChars number_chars(float v) { return number_chars_of(v, 7, 'E', Digits::scaled_single); }

NumberChars number_chars_double(double v) { return number_chars_of(v, 16, 'D', Digits::three_past); }

std::string number_text(float v) { return std::string(number_chars(v)); }

std::string number_text_double(double v) { return std::string(number_chars_double(v)); }

std::string number_text_long_form(float v) { return std::string(number_chars_of(v, 7, 'E', Digits::exact)); }

std::string number_text_double_long_form(double v) { return std::string(number_chars_of(v, 16, 'D', Digits::exact)); }

namespace {

// |a| to `places` after the point as digits (at least one before the point), rounded half away
// from zero, by one scaling: the power of ten is exact up to 10^15 and a product below 10^9 is
// within 1.2e-7 of a unit. Their count, or 0 where the scaling cannot decide.
size_t scaled_picture_digits(char* out, double a, size_t places) {
  if (places > 15) return 0;
  const double p = ten_to(static_cast<int>(places)), scaled = a * p;
  if (!(scaled < 1e9)) return 0;
  const std::optional<int64_t> q = rounded_unless_near_tie(scaled, a, p, true);
  if (!q) return 0;
  char digits[24];
  const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, *q).ptr - digits);
  const size_t total = std::max(n, places + 1);
  std::fill_n(out, total - n, '0');
  std::memcpy(out + total - n, digits, n);
  return total;
}

// The print_using form of v into out (format_using_room(picture) bytes); its length.
size_t using_form(char* out, std::string_view picture, double v, bool long_form) {
  const bool plus = !picture.empty() && picture[0] == '+';
  const size_t point = picture.find('.');
  const bool has_point = point != std::string_view::npos;
  size_t whole_digits = 0, places = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '#') ++(has_point && i > point ? places : whole_digits);
  }
  if (whole_digits + places == 0) return 0;
  char* at = out;
  if (!std::isfinite(v)) {
    const NumberChars n = number_chars_double(v);
    *at++ = '%';
    const std::string_view text = std::string_view(n).substr(v < 0 ? 0 : 1);
    return static_cast<size_t>(std::copy(text.begin(), text.end(), at) - out);
  }

  // The digits of |v| to `places` after the point, rounded half away from zero, and where the
  // point falls: by one scaling where that decides the rounding, else from three digits past
  // the kept ones (correctly rounded), or the long form's digits with its guard digits when those
  // three are "500".
  char buf[512];
  std::string long_digits;
  char* d = buf;
  size_t int_len = 0;
  if (const size_t scaled = long_form ? 0 : scaled_picture_digits(buf, std::fabs(v), places); scaled != 0) {
    int_len = scaled - places;
  } else {
    size_t length = 0;
    if (!long_form) length = rounded_form(buf, sizeof buf, std::fabs(v), false, static_cast<int>(places) + 3);
    if (length != 0 && std::string_view(buf + length - 3, 3) != "500") {
      int_len = static_cast<size_t>(std::find(buf, buf + length, '.') - buf);
    } else {
      long_digits = printed("%.*f", static_cast<int>(places) + guard_digits, std::fabs(v));
      d = long_digits.data();
      length = long_digits.size();
      int_len = long_digits.find('.');
    }
    std::memmove(d + int_len, d + int_len + 1, length - int_len - 1);
    --length;
    const size_t kept = int_len + places;
    if (round_digits(d, length, kept)) {
      d[kept] = '0';
      ++int_len;
    }
  }
  std::string_view whole(d, int_len);
  const std::string_view frac(d + int_len, places);
  whole.remove_prefix(std::min(whole.size(), whole.find_first_not_of('0')));

  // Without "+" the "-" takes one of the digit positions; with it the "+" is the sign's own.
  const std::string_view sign = v < 0 ? "-" : plus ? "+" : "";
  const size_t positions = whole_digits + (plus ? 1 : 0);
  if (whole.empty() && positions > sign.size()) whole = "0";
  const size_t needed = sign.size() + whole.size();
  if (needed > positions) {
    *at++ = '%';
  } else {
    at = std::fill_n(at, positions - needed, ' ');
  }
  const auto put = [&](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
  put(sign);
  put(whole);
  if (has_point) {
    *at++ = '.';
    put(frac);
  }
  return static_cast<size_t>(at - out);
}

std::string using_string(std::string_view picture, double v, bool long_form) {
  // A short picture's text is built on the stack, so the string it becomes holds only its bytes.
  char stack[512];
  if (format_using_room(picture) <= sizeof stack) return std::string(stack, using_form(stack, picture, v, long_form));
  std::string s(format_using_room(picture), '\0');
  s.resize(using_form(s.data(), picture, v, long_form));
  return s;
}

}  // namespace

size_t format_using_to(char* out, std::string_view picture, double v) { return using_form(out, picture, v, false); }

std::string format_using(std::string_view picture, double v) { return using_string(picture, v, false); }

std::string format_using_long_form(std::string_view picture, double v) { return using_string(picture, v, true); }

size_t picture_field_to(char* out, std::string_view picture, std::string_view number_text) {
  if (picture.empty() || number_text.empty() || picture.size() > 20 || number_text.size() > 20) return 0;

  size_t i = number_text.find_first_not_of(' ');
  bool negative = false;
  if (i != std::string_view::npos && (number_text[i] == '-' || number_text[i] == '+')) {
    negative = number_text[i] == '-';
    ++i;
  }
  const size_t whole_from = std::min(i, number_text.size());
  while (i < number_text.size() && digit(number_text[i])) ++i;
  std::string_view whole = number_text.substr(whole_from, i - whole_from), frac;
  if (i < number_text.size() && number_text[i] == '.') {
    const size_t frac_from = ++i;
    while (i < number_text.size() && digit(number_text[i])) ++i;
    frac = number_text.substr(frac_from, i - frac_from);
  }
  if (whole.empty()) whole = "0";

  // The field is built in full (sign, whole digits, the places), then cut to the picture.
  char full[64];
  char* at = full;
  if (negative || picture[0] == '+') *at++ = negative ? '-' : '+';
  at = std::copy(whole.begin(), whole.end(), at);
  const size_t left = static_cast<size_t>(at - full);
  const size_t point = picture.find('.');
  if (point != std::string_view::npos) {
    *at++ = '.';
    for (size_t k = 0; k < picture.size() - point - 1; ++k) *at++ = k < frac.size() ? frac[k] : '0';
  }
  const std::string_view field(full, static_cast<size_t>(at - full));
  const size_t whole_positions = point == std::string_view::npos ? picture.size() : point;
  if (left > whole_positions) {
    out[0] = '%';
    const std::string_view kept = field.substr(field.size() - picture.size() + 1);
    return static_cast<size_t>(std::copy(kept.begin(), kept.end(), out + 1) - out);
  }
  char* end = std::fill_n(out, whole_positions - left, ' ');
  return static_cast<size_t>(std::copy(field.begin(), field.end(), end) - out);
}

std::string picture_field(std::string_view picture, std::string_view number_text) {
  char out[picture_field_room];
  return std::string(out, picture_field_to(out, picture, number_text));
}

namespace {

// The value of a decimal form of sign, digits, point and exponent, correctly rounded: by
// from_chars where the standard library has it for floating point (it takes no "+"), else, and
// out of range, by strtod, whose answer (the infinity or the zero) the readers rely on.
double decimal_value(const std::string& clean) {
#if defined(__cpp_lib_to_chars)
  const char* first = clean.data() + (!clean.empty() && clean[0] == '+' ? 1 : 0);
  double v = 0;
  const auto [end, ec] = std::from_chars(first, clean.data() + clean.size(), v);
  if (ec == std::errc{} && end == clean.data() + clean.size()) return v;
#endif
  return std::strtod(clean.c_str(), nullptr);
}

}  // namespace

double read_number(std::string_view text) {
  size_t i = 0;
  auto peek = [&]() -> char {
    while (i < text.size() && blank(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  std::string clean;
  bool any_digit = false;
  auto take_digits = [&](std::string& to) {
    bool any = false;
    while (digit(peek())) {
      to += text[i++];
      any = true;
    }
    return any;
  };

  if (peek() == '+' || peek() == '-') clean += text[i++];
  any_digit = take_digits(clean);
  if (peek() == '.') {
    clean += text[i++];
    any_digit = take_digits(clean) || any_digit;
  }
  if (!any_digit) return 0;
  const char c = peek();
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++i;
    std::string exponent = "e";
    if (peek() == '+' || peek() == '-') exponent += text[i++];
    if (take_digits(exponent)) clean += exponent;
  }
  // Only digits, one point and the exponent are read, so hex or "inf" forms cannot slip in.
  return decimal_value(clean);
}

namespace {

// The end of a number at the front of s (sign, digits, point, digits, exponent letter, sign,
// digits), or 0 when s does not begin with one.
size_t number_length(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && std::strchr("EeDd", s[i]) != nullptr) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t exponent_start = j;
    while (j < s.size() && digit(s[j])) ++j;
    if (j == exponent_start) return 0;  // "1E" and "1E+" are not numbers the system writes
    i = j;
  }
  return i;
}

}  // namespace

std::optional<double> read_whole_number(std::string_view item) {
  std::string without_blanks;
  if (item.find_first_of(" \t\r\n") != std::string_view::npos) {
    for (char c : item)
      if (!blank(c)) without_blanks += c;
    item = without_blanks;
  }
  if (item.empty()) return 0.0;
  if (number_length(item) != item.size()) return std::nullopt;
#if !defined(__cpp_lib_to_chars)
  return read_number(item);  // a standard library without from_chars for floating point (the page's)
#else
  // from_chars takes neither a "+" nor the exponent letter D; the form is known good by now.
  char text[64];
  if (item.size() >= sizeof text) return read_number(item);
  size_t n = 0;
  for (char c : item)
    if (c != '+') text[n++] = (c == 'D' || c == 'd') ? 'e' : c;
  double v = 0;
  const auto [end, ec] = std::from_chars(text, text + n, v);
  if (ec != std::errc{} || end != text + n) return read_number(item);  // out of range: strtod's answer
  return v;
#endif
}

}  // namespace tv
