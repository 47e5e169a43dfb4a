#include "console/number_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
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

#if defined(__cpp_lib_to_chars)
// Exact powers of ten from 1e-60 to 1e60 as doubles (each within half a double ulp).
const std::array<double, 121> tens = [] {
  std::array<double, 121> t{};
  for (int i = -60; i <= 60; ++i) t[static_cast<size_t>(i + 60)] = std::stod("1e" + std::to_string(i));
  return t;
}();

double ten_to(int k) { return tens[static_cast<size_t>(k + 60)]; }
#endif

// The seven digits of a single from its shortest round-trip digits S (at most nine, within half
// an ulp of the value). With S's first seven digits T, the value lies pos units of the seventh
// digit past T (-0.6 < pos < 1.6); pos is known in double precision to a few 1e-9 (the exact value minus S is
// exact in double), so away from 0.5 it decides the rounding and needs no long form. Nothing
// (false) near the tie, past the neighbouring seven-digit values, or for a power of ten (the
// value may then sit in the decade below, on a finer grid): left to the three-digit form.
bool shortest_digits(float a, RoundedDigits& r) {
#if defined(__cpp_lib_to_chars)
  char buf[32];
  const std::to_chars_result out = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  if (out.ec != std::errc{}) return false;
  const std::string_view text(buf, static_cast<size_t>(out.ptr - buf));
  const size_t e_at = text.find('e');
  int power = 0;
  for (size_t i = e_at + 2; i < text.size(); ++i) power = power * 10 + (buf[i] - '0');
  if (text[e_at + 1] == '-') power = -power;

  r.d[0] = text[0];
  size_t n = 1;
  for (size_t i = 2; i < e_at; ++i) r.d[n++] = text[i];  // at most nine digits
  int64_t all = 0, first7 = 0;
  for (size_t i = 0; i < n; ++i) all = all * 10 + (r.d[i] - '0');
  for (size_t i = 0; i < 7; ++i) first7 = first7 * 10 + (i < n ? r.d[i] - '0' : 0);
  const int n_digits = static_cast<int>(n);
  const double s = static_cast<double>(all) * ten_to(power - n_digits + 1);
  const double t = static_cast<double>(first7) * ten_to(power - 6);
  const double pos = ((static_cast<double>(a) - s) + (s - t)) * ten_to(6 - power);
  // Within half a unit of T it is T, within half a unit of the next one up that one.
  if (pos <= -0.5 + 1e-6 || pos >= 1.5 - 1e-6 || std::fabs(pos - 0.5) <= 1e-6) return false;
  if (n < 7) std::fill(r.d + n, r.d + 7, '0');
  r.size = 7;
  r.e = power;
  if (pos > 0.5) {
    r.d[7] = '9';  // rounds the seventh digit up
    if (round_digits(r.d, 8, 7)) return false;
  }
  if (r.d[0] == '1' && std::string_view(r.d + 1, 6) == "000000") return false;
  return true;
#else
  (void)a;
  (void)r;
  return false;
#endif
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
enum class Digits { shortest_single, three_past, exact };

size_t basic_number(char* text, double v, int digits, char letter, Digits source) {
  if (std::isnan(v)) return put_literal(text, " NaN");
  if (std::isinf(v)) return put_literal(text, v < 0 ? "-Inf" : " Inf");
  if (v == 0) return put_literal(text, " 0");

  RoundedDigits r;
  const double a = std::fabs(v);
  const bool found = (source == Digits::shortest_single && shortest_digits(static_cast<float>(a), r)) ||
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

NumberChars number_chars(float v) { return number_chars_of(v, 7, 'E', Digits::shortest_single); }

NumberChars number_chars_double(double v) { return number_chars_of(v, 16, 'D', Digits::three_past); }

std::string number_text(float v) { return std::string(number_chars(v)); }

std::string number_text_double(double v) { return std::string(number_chars_double(v)); }

std::string number_text_long_form(float v) { return std::string(number_chars_of(v, 7, 'E', Digits::exact)); }

std::string number_text_double_long_form(double v) { return std::string(number_chars_of(v, 16, 'D', Digits::exact)); }

namespace {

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

  // The digits of |v| to `places` after the point, unrounded but for three more digits
  // (correctly rounded), or the long form's digits with its guard digits when those three are
  // "500"; and where the point falls.
  char buf[512];
  std::string long_digits;
  char* d = buf;
  size_t length = 0, int_len = 0;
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
  std::string s(format_using_room(picture), '\0');
  s.resize(using_form(s.data(), picture, v, long_form));
  return s;
}

}  // namespace

size_t format_using_to(char* out, std::string_view picture, double v) { return using_form(out, picture, v, false); }

std::string format_using(std::string_view picture, double v) { return using_string(picture, v, false); }

std::string format_using_long_form(std::string_view picture, double v) { return using_string(picture, v, true); }

std::string picture_field(std::string_view picture, std::string_view number_text) {
  if (picture.empty() || number_text.empty() || picture.size() > 20 || number_text.size() > 20) return "";

  size_t i = number_text.find_first_not_of(' ');
  bool negative = false;
  if (i != std::string_view::npos && (number_text[i] == '-' || number_text[i] == '+')) {
    negative = number_text[i] == '-';
    ++i;
  }
  std::string whole, frac;
  for (; i < number_text.size() && digit(number_text[i]); ++i) whole += number_text[i];
  if (i < number_text.size() && number_text[i] == '.') {
    for (++i; i < number_text.size() && digit(number_text[i]); ++i) frac += number_text[i];
  }

  const size_t point = picture.find('.');
  const size_t whole_positions = point == std::string_view::npos ? picture.size() : point;
  std::string right;
  if (point != std::string_view::npos) {
    right = ".";
    for (size_t k = 0; k < picture.size() - point - 1; ++k) right += k < frac.size() ? frac[k] : '0';
  }
  if (whole.empty()) whole = "0";
  const std::string left = (negative ? "-" : picture[0] == '+' ? "+" : "") + whole;
  if (left.size() > whole_positions) {
    const std::string full = left + right;
    return "%" + full.substr(full.size() - picture.size() + 1);
  }
  return std::string(whole_positions - left.size(), ' ') + left + right;
}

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
  // Only digits, one point and the exponent reach strtod, so hex or "inf" forms cannot slip in.
  return std::strtod(clean.c_str(), nullptr);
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
