/*
 * Converts numbers to the text forms the game stores and shows, and reads them back. Writing a
 * float takes its rounded digits and exponent from printf and lays them out by hand; the parsers
 * trim blanks, drop a leading plus and accept a number only when it uses up the text. Failure to
 * parse is an empty optional, not an error line.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// Narrows the view without copying, so the result lives only as long as the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FloatToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  // Seven significant digits, half away from zero, of the float's exact value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  // buf: [-]d.dddddde[+-]XX
  std::string s(buf);
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t epos = s.find('e');
  // Skips the character at index 1, the decimal separator, so a locale's comma does not reach the
  // output. 12.5 prints as 1.250000e+01 and gives the digits 1250000, cut to 125 once the trailing
  // zeros go.
  std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);  // 7 digits
  int exponent = std::atoi(s.c_str() + epos + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Exponents from -4 to 6 are written plainly, the rest with an E and at least two exponent
  // digits.
  if (exponent >= 7 || exponent <= -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
  }
  if (exponent >= 0) {
    // For 12.5 the exponent 1 means two integer digits, so 125 splits into 12 and 5. For 100 the
    // lone digit 1 is padded with two zeros.
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, intDigits);
      out += '.';
      out.append(digits, intDigits, std::string::npos);
    }
  } else {
    out += "0.";
    // 0.05 has exponent -2, so one zero goes between the point and the digit 5.
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  float v = 0;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no floating-point from_chars; the C reader takes the
  // same decimal forms once the ones it alone accepts (hexadecimal, spaces, a second sign) are
  // turned away.
  const std::string copy(text);
  std::errc ec{};
  const char* ptr = text.data();
  if (!copy.empty() && copy.front() != '+' && copy.find_first_of("xX \t\n\r\f\v") == std::string::npos) {
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so an old value has to be wiped
    // first.
    errno = 0;
    v = std::strtof(copy.c_str(), &end);
    // The end is carried over from the copy to the original text, so both builds share the checks
    // below.
    ptr = text.data() + (end - copy.c_str());
    // ERANGE can also accompany a tiny but usable nonzero result, which is kept.
    if (errno == ERANGE && (std::isinf(v) || v == 0.0f)) ec = std::errc::result_out_of_range;
    if (end == copy.c_str()) ec = std::errc::invalid_argument;
  } else {
    ec = std::errc::invalid_argument;
  }
#else
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
#endif
  if (ec == std::errc::result_out_of_range) {
    // Overflow reads as infinity, underflow as zero, the way the stored format's reader does.
    const bool neg = !text.empty() && text.front() == '-';
    // The error code does not tell overflow from underflow, so the text is read again as a double:
    // 1e39 gives infinity, 1e-50 gives zero.
    const double d = std::strtod(std::string(text).c_str(), nullptr);
    if (std::isinf(d) || std::fabs(d) > 1e38) return neg ? -INFINITY : INFINITY;
    return neg ? -0.0f : 0.0f;
  }
  if (ec != std::errc() || ptr != text.data() + text.size()) {
    if (text == "Infinity") return INFINITY;
    if (text == "-Infinity") return -INFINITY;
    if (text == "NaN") return NAN;
    return std::nullopt;
  }
  return v;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Trailing text such as "12abc" is refused, and so is a value beyond the int range, which
  // ParseFloat would turn into infinity.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string Pad2(int value) { return PadDigits(value, 2); }

std::string PadDigits(int value, int digits) {
  const bool neg = value < 0;
  // Widened before negating, because the lowest int has no positive counterpart. The sign is not
  // counted as a digit: -7 with two digits becomes "-07".
  std::string s = std::to_string(neg ? -static_cast<long long>(value) : value);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return neg ? "-" + s : s;
}

std::string FixedText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounding first settles ties away from zero: 0.125 with two decimals becomes 12.5, then 13,
  // then "0.13", where formatting it directly would give "0.12".
  const double rounded = std::round(value * scale) / scale;
  char buf[400];
#ifdef __EMSCRIPTEN__
  // No floating-point to_chars in the browser build's C++ library; printf's fixed form is
  // exact too.
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
  // failure, so it is limited to what was written.
  return std::string(buf, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1) : 0);
#else
  auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
#endif
}

}  // namespace eng
