/*
 * Turns ratio text such as "7:3" into the opinion count and shares of a ModelParams, and turns
 * shares back into text. Reading goes in two passes: the text is first split at colons into digit
 * strings, then the strings are padded to one scale, so that they become whole numbers to divide
 * by their sum. Any refusal throws before params is touched.
 */
#include "batch/shares.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "model/input_error.h"
#include "model/number_text.h"

namespace vestrel {
namespace {

// Numbers are read exactly, as whole numbers scaled by a common power of
// ten; four of at most 15 digits and their sum stay below 2^53, where a
// double holds every whole number.
constexpr int kMostDigits = 15;

// A plain decimal as its digits and the number of them after the point.
struct Decimal {
  std::string digits;
  int fractionDigits = 0;
};

// Takes digits with at most one point, so "5." and ".5" pass, while signs, exponents, spaces and a
// lone "." fail.
bool ReadDecimal(std::string_view text, Decimal& decimal) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto allDigits = [](std::string_view part) { return part.find_first_not_of("0123456789") == part.npos; };
  if (whole.empty() && fraction.empty()) return false;
  if (!allDigits(whole) || !allDigits(fraction)) return false;
  decimal.digits = std::string(whole) + std::string(fraction);
  decimal.fractionDigits = static_cast<int>(fraction.size());
  // Leading zeros go, so that they don't count towards the digit limit: "0.25" leaves "25" with 2
  // fraction digits. A zero such as "0.00" leaves an empty string, by which UseShares knows it.
  decimal.digits.erase(0, std::min(decimal.digits.find_first_not_of('0'), decimal.digits.size()));
  return true;
}

}  // namespace

void UseShares(ModelParams& params, std::string_view flag, std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    throw InputError(std::string(flag) + ": '" + std::string(text) + "' " + why);
  };
  std::vector<Decimal> numbers;
  for (std::size_t start = 0;;) {
    // The last number ends at the text's end. After a trailing colon, as in "7:", an empty part is
    // still read, and refused.
    const std::size_t colon = std::min(text.find(':', start), text.size());
    Decimal number;
    if (!ReadDecimal(text.substr(start, colon - start), number))
      refuse("is not a ratio of two to " + std::to_string(kMaxOpinions) + " numbers such as 7:3 or 0.5:0.25:0.25");
    numbers.push_back(number);
    if (colon == text.size()) break;
    start = colon + 1;
  }
  if (numbers.size() < 2 || numbers.size() > static_cast<std::size_t>(kMaxOpinions))
    refuse("names " + std::to_string(numbers.size()) + " shares, not 2 to " + std::to_string(kMaxOpinions));

  int scale = 0;
  for (const Decimal& number : numbers) scale = std::max(scale, number.fractionDigits);
  std::vector<std::uint64_t> scaled;
  std::uint64_t sum = 0;
  for (const Decimal& number : numbers) {
    // For "0.5:0.25:0.25" the scale is 2, giving 50, 25 and 25 with sum 100.
    const std::string digits =
        number.digits + std::string(static_cast<std::size_t>(scale - number.fractionDigits), '0');
    if (number.digits.empty()) refuse("has a share of 0; every share must be above 0");
    std::uint64_t value = 0;
    // The limit counts the padding zeros too, and keeps from_chars below from overflowing, as its
    // result isn't checked.
    if (digits.size() > kMostDigits) refuse("needs more than " + std::to_string(kMostDigits) + " digits a share");
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    scaled.push_back(value);
    sum += value;
  }

  params.opinionCount = static_cast<int>(numbers.size());
  // Clears shares left from an earlier, longer ratio.
  params.shares = {};
  for (std::size_t k = 0; k < scaled.size(); ++k)
    params.shares[k] = static_cast<double>(scaled[k]) / static_cast<double>(sum);
}

std::string SharesText(const ModelParams& params) {
  std::string text;
  for (int k = 0; k < params.opinionCount; ++k) {
    text.append(k == 0 ? "" : ":").append(ShortestText(params.shares[static_cast<std::size_t>(k)]));
  }
  return text;
}

}  // namespace vestrel
