#pragma once
// Numbers as the runner and the module read them: plain decimals within
// range. (Parsers in base 0 would read "010" as octal, and wrap "-1"
// or 2^64 to the largest unsigned value.)

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "model/input_error.h"

namespace vestrel {

// `text` as a T from `least` to `most`; throws InputError naming `flag` otherwise.
template <typename T>
T DecimalValue(std::string_view flag, std::string_view text, T least, T most = std::numeric_limits<T>::max()) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < least || value > most)
    throw InputError(std::string(flag) + ": '" + std::string(text) + "' is not a whole number from " +
                     std::to_string(least) + " to " + std::to_string(most));
  return value;
}

// Whether `text` is a whole number, of however many digits, above `most`.
inline bool WholeNumberAbove(std::string_view text, std::uint64_t most) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  std::uint64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc::result_out_of_range || value > most;
}

// Why `text`, a decimal (digits and at most one point, perhaps then e, a
// sign and digits) that failed to read as a double, names none: "too large"
// (beyond about 1.8e308) or "too small" (not 0, yet nearer 0 than any
// double, about 4.9e-324); nullptr when it is no such decimal.
inline const char* BeyondDoubles(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  std::string_view power = e == std::string_view::npos ? std::string_view() : text.substr(e + 1);
  const bool negativePower = !power.empty() && power[0] == '-';
  if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.remove_prefix(1);
  if (e != std::string_view::npos && (power.empty() || power.find_first_not_of("0123456789") != std::string_view::npos))
    return nullptr;
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  if (mantissa.find_first_of("0123456789") == std::string_view::npos ||
      mantissa.find_first_not_of("0123456789.") != std::string_view::npos ||
      (point != std::string_view::npos && mantissa.find('.', point + 1) != std::string_view::npos))
    return nullptr;
  if (e != std::string_view::npos) return negativePower ? "too small" : "too large";
  return mantissa.substr(0, point).find_first_not_of('0') != std::string_view::npos ? "too large" : "too small";
}

}  // namespace vestrel
