#include "model/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vestrel {

std::string ShortestText(double value) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
  return ShortestTextByPrintf(value);
#endif
}

std::string ShortestTextByPrintf(double value) {
  char text[40];
  if (!std::isfinite(value) || value == 0) {
    std::snprintf(text, sizeof text, "%g", value);  // "inf", "nan", "0", "-0" as std::to_chars
    return text;
  }
  // The fewest significant digits that read back: printf rounds correctly,
  // so the first precision that does is the shortest.
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::string mantissa = text;
  const std::size_t e = mantissa.find('e');
  const int exponent = std::atoi(mantissa.c_str() + e + 1);
  mantissa.resize(e);
  const std::string sign = value < 0 ? "-" : "";
  if (value < 0) mantissa.erase(0, 1);
  std::string digits;
  for (const char c : mantissa)
    if (c != '.') digits += c;
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string scientific(1, digits[0]);
  if (digits.size() > 1) scientific.append(".").append(digits, 1);
  const std::string power = std::to_string(std::abs(exponent));
  scientific.append(exponent < 0 ? "e-" : "e+").append(power.size() < 2 ? "0" : "").append(power);
  std::string fixed;
  const auto count = static_cast<int>(digits.size());
  if (exponent < 0) {
    fixed.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  } else if (count <= exponent + 1) {
    // A whole number: all its digits, as %f writes them (not the shortest digits padded with zeros).
    fixed.resize(static_cast<std::size_t>(exponent) + 2);  // the digits and the terminating null
    std::snprintf(fixed.data(), fixed.size(), "%.0f", std::abs(value));
    fixed.pop_back();
  } else {
    const auto point = static_cast<std::size_t>(exponent) + 1;
    fixed.append(digits, 0, point).append(".").append(digits, point);
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

namespace {

// Digits with at most one point, then perhaps e or E, a sign and digits:
// no leading sign, no hexadecimal, infinity or nan for either reader.
bool IsUnsignedDecimal(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  if (mantissa.find_first_not_of("0123456789.") != std::string_view::npos ||
      mantissa.find_first_of("0123456789") == std::string_view::npos || mantissa.find('.') != mantissa.rfind('.'))
    return false;
  if (e == std::string_view::npos) return true;
  std::string_view power = text.substr(e + 1);
  if (!power.empty() && (power[0] == '+' || power[0] == '-')) power.remove_prefix(1);
  return !power.empty() && power.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool ReadDecimal(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars)
  if (!IsUnsignedDecimal(text)) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  return error == std::errc() && stop == end;
#else
  return ReadDecimalByStrtod(text, value);
#endif
}

bool ReadDecimalByStrtod(std::string_view text, double& value) {
  if (!IsUnsignedDecimal(text)) return false;
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  const double read = std::strtod(copy.c_str(), &stop);
  if (errno == ERANGE || stop != copy.c_str() + copy.size() || stop == copy.c_str()) return false;
  value = read;
  return true;
}

}  // namespace vestrel
