#include "console/number_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Keeps the first n digits, rounding on the digit after them; true when the carry ran out
// of digits and added a "1" in front.
bool round_digits(std::string& d, size_t n) {
  const bool up = n < d.size() && d[n] >= '5';
  d.resize(n);
  if (!up) return false;
  for (size_t i = n; i-- > 0;) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  d.insert(d.begin(), '1');
  return true;
}

// The digits kept from rounding a digit string: the first `digits`, rounded half away from zero,
// and the power of ten of the first after the rounding.
struct RoundedDigits {
  std::string d;
  int e = 0;
};

// From the exact decimal expansion (the C library's long form), for the values the short form
// cannot decide.
RoundedDigits exact_digits(double a, int digits) {
  const std::string sci = printed("%.*e", digits - 1 + guard_digits, a);
  const size_t e_at = sci.find('e');
  RoundedDigits r{sci.substr(0, 1) + sci.substr(2, e_at - 2), std::atoi(sci.c_str() + e_at + 1)};
  if (round_digits(r.d, static_cast<size_t>(digits))) {
    r.d.pop_back();
    ++r.e;
  }
  return r;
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
  const std::string_view tail = text.substr(e_at - 3, 3);
  if (tail == "500") return false;
  r.d.assign(1, text[0]);
  r.d.append(text.substr(2, e_at - 2));
  std::from_chars(text.data() + e_at + (text[e_at + 1] == '+' ? 2 : 1), text.data() + text.size(), r.e);
  if (round_digits(r.d, static_cast<size_t>(digits))) {
    r.d.pop_back();
    ++r.e;
  }
  return true;
}

// Number text with at most `digits` significant digits. With e the power of ten of the first
// significant digit after rounding, the fixed form is used when -(digits - 1) <= e < digits and
// no digit falls more than `digits` places after the point; otherwise the exponent form.
// For singles that gives " 1234567", " .0001234", " .000001", but " 1.234568E+07",
// " 1.234567E-04" and " 1E-07". Every digit that rounding kept is written, so reading the text
// back gives the value again.
std::string basic_number(double v, int digits, char letter, bool long_form) {
  if (std::isnan(v)) return " NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : " Inf";
  if (v == 0) return " 0";

  RoundedDigits r;
  if (long_form || !short_digits(std::fabs(v), digits, r)) r = exact_digits(std::fabs(v), digits);
  std::string_view d = r.d;
  const int e = r.e;
  while (d.size() > 1 && d.back() == '0') d.remove_suffix(1);
  const int s = static_cast<int>(d.size());

  // At most a sign, 16 digits, 15 zeros after the point and an exponent.
  char text[48];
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
    return std::string(text, at);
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
  at = std::to_chars(at, text + sizeof text, power).ptr;
  return std::string(text, at);
}

// The digits of |v| to `places` after the point, unrounded but for three more digits
// (correctly rounded), or the long form's digits with its guard digits when those three are
// "500"; and where the point falls.
std::string fixed_digits(double a, size_t places, size_t& int_len, bool long_form) {
  char buf[512];
  if (!long_form) {
    if (const size_t length = rounded_form(buf, sizeof buf, a, false, static_cast<int>(places) + 3)) {
      const std::string_view text(buf, length);
      if (text.substr(text.size() - 3) != "500") {
        const size_t dot = text.find('.');
        int_len = dot;
        std::string d(text.substr(0, dot));
        d.append(text.substr(dot + 1));
        return d;
      }
    }
  }
  const std::string fixed = printed("%.*f", static_cast<int>(places) + guard_digits, a);
  const size_t dot = fixed.find('.');
  int_len = dot;
  return fixed.substr(0, dot) + fixed.substr(dot + 1);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string number_text(float v) { return basic_number(v, 7, 'E', false); }

std::string number_text_double(double v) { return basic_number(v, 16, 'D', false); }

std::string number_text_long_form(float v) { return basic_number(v, 7, 'E', true); }

std::string number_text_double_long_form(double v) { return basic_number(v, 16, 'D', true); }

namespace {

std::string using_form(std::string_view picture, double v, bool long_form) {
  const bool plus = !picture.empty() && picture[0] == '+';
  const size_t point = picture.find('.');
  const bool has_point = point != std::string_view::npos;
  size_t whole_digits = 0, places = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '#') ++(has_point && i > point ? places : whole_digits);
  }
  if (whole_digits + places == 0) return "";
  if (!std::isfinite(v)) return "%" + number_text_double(v).substr(v < 0 ? 0 : 1);

  size_t int_len = 0;
  std::string d = fixed_digits(std::fabs(v), places, int_len, long_form);
  if (round_digits(d, int_len + places)) ++int_len;
  std::string whole = d.substr(0, int_len);
  const std::string frac = d.substr(int_len);
  whole.erase(0, whole.find_first_not_of('0'));

  // Without "+" the "-" takes one of the digit positions; with it the "+" is the sign's own.
  const std::string sign = v < 0 ? "-" : plus ? "+" : "";
  const size_t positions = whole_digits + (plus ? 1 : 0);
  if (whole.empty() && positions > sign.size()) whole = "0";
  const std::string body = sign + whole + (has_point ? "." + frac : "");
  const size_t needed = sign.size() + whole.size();
  if (needed > positions) return "%" + body;
  return std::string(positions - needed, ' ') + body;
}

}  // namespace

std::string format_using(std::string_view picture, double v) { return using_form(picture, v, false); }

std::string format_using_long_form(std::string_view picture, double v) { return using_form(picture, v, true); }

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
