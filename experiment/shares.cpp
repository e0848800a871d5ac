#include "experiment/shares.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/input_error.h"
#include "model/number_text.h"

namespace vestrel {
namespace {

// Numbers are read exactly, as whole numbers scaled by a common power of
// ten, each of at most 15 digits; a double holds every whole number up to
// 2^53, which their sum must not pass either (four such numbers never do).
constexpr int kMostDigits = 15;
constexpr std::uint64_t kMostExactSum = std::uint64_t{1} << 53;

// A decimal as its significant digits and the power of ten that divides
// them: 0.25 is 25 over 10^2, 1e-06 (as the tables write a share) 1 over 10^6.
struct Decimal {
  std::string digits;
  std::int64_t fractionDigits = 0;
};

bool ReadDigits(std::string_view text, Decimal& decimal) {
  const auto allDigits = [](std::string_view part) { return part.find_first_not_of("0123456789") == part.npos; };
  const std::size_t e = text.find_first_of("eE");
  std::int64_t power = 0;
  if (e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.remove_prefix(1);
    if (exponent.empty() || !allDigits(exponent)) return false;
    // Beyond a few digits the exponent only says "too many digits".
    exponent.remove_prefix(std::min(exponent.find_first_not_of('0'), exponent.size()));
    std::from_chars(exponent.data(), exponent.data() + std::min<std::size_t>(exponent.size(), 6), power);
    if (exponent.size() > 6) power = 1000000;
    if (negative) power = -power;
    text = text.substr(0, e);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (!allDigits(whole) || !allDigits(fraction)) return false;
  decimal.digits = std::string(whole) + std::string(fraction);
  decimal.fractionDigits = static_cast<std::int64_t>(fraction.size()) - power;
  decimal.digits.erase(0, std::min(decimal.digits.find_first_not_of('0'), decimal.digits.size()));
  // Trailing zeros of the digits say nothing but their place.
  while (!decimal.digits.empty() && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
    --decimal.fractionDigits;
  }
  return true;
}

// Shares as the tables write them, each the shortest text of a double, the
// doubles already summing to 1 but for rounding: those doubles themselves,
// so that a table's shares read back exactly however many digits they take.
bool UseTableShares(ModelParams& params, const std::vector<std::string_view>& parts) {
  std::vector<double> shares(parts.size());
  double sum = 0.0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (!ReadDecimal(parts[k], shares[k]) || shares[k] <= 0.0 || ShortestText(shares[k]) != parts[k]) return false;
    sum += shares[k];
  }
  // Each addition rounds by at most half a unit in the last place of 1.
  if (std::abs(sum - 1.0) > std::max(1e-15, static_cast<double>(parts.size()) * 0x1p-53)) return false;
  params.opinionCount = static_cast<int>(parts.size());
  params.shares = shares;
  return true;
}

}  // namespace

void UseShares(ModelParams& params, std::string_view flag, std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    throw InputError(std::string(flag) + ": '" + std::string(text) + "' " + why);
  };
  std::vector<Decimal> numbers;
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = std::min(text.find(':', start), text.size());
    parts.push_back(text.substr(start, colon - start));
    Decimal number;
    if (!ReadDigits(parts.back(), number))
      refuse("is not a ratio of two to " + std::to_string(kMostOpinions) + " numbers such as 7:3 or 0.5:0.25:0.25");
    numbers.push_back(number);
    if (colon == text.size()) break;
    start = colon + 1;
  }
  if (numbers.size() < 2 || numbers.size() > static_cast<std::size_t>(kMostOpinions))
    refuse("names " + std::to_string(numbers.size()) + " shares, not 2 to " + std::to_string(kMostOpinions));

  std::int64_t scale = 0;
  for (const Decimal& number : numbers) scale = std::max(scale, number.fractionDigits);
  std::vector<std::uint64_t> scaled;
  std::uint64_t sum = 0;
  for (const Decimal& number : numbers) {
    if (number.digits.empty()) refuse("has a share of 0; every share must be above 0");
    const std::int64_t zeros = scale - number.fractionDigits;
    if (static_cast<std::int64_t>(number.digits.size()) + zeros > kMostDigits) {
      if (UseTableShares(params, parts)) return;
      refuse("needs more than " + std::to_string(kMostDigits) + " digits a share");
    }
    const std::string digits = number.digits + std::string(static_cast<std::size_t>(zeros), '0');
    std::uint64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    scaled.push_back(value);
    sum += value;
  }
  if (sum > kMostExactSum) {
    if (UseTableShares(params, parts)) return;
    refuse("needs more digits in all than a double holds exactly");
  }

  params.opinionCount = static_cast<int>(numbers.size());
  params.shares.clear();
  for (const std::uint64_t value : scaled)
    params.shares.push_back(static_cast<double>(value) / static_cast<double>(sum));
}

std::string SharesText(const ModelParams& params) {
  if (params.start == StartKind::Distinct) return {};  // a start without shares
  std::string text;
  for (int k = 0; k < params.opinionCount; ++k) {
    text.append(k == 0 ? "" : ":").append(ShortestText(params.shares[static_cast<std::size_t>(k)]));
  }
  return text;
}

}  // namespace vestrel
