/*
 * Forms the powers behind a law's weights and spells the law as text.
 */
#include "model/distance_law.h"

#include <cmath>

#include "model/number_text.h"
#include "model/real_math.h"

namespace vestrel {
namespace {

constexpr int kLargestMultipliedExponent = 64;

}  // namespace

double DistanceLaw::Raised(double base, double exponent) {
  // Exponent 0 skips the loop and gives 1; 64 still multiplies, while 1.5 or 65 goes to RealPower.
  if (exponent == std::floor(exponent) && exponent <= kLargestMultipliedExponent) {
    double result = 1.0;
    for (int i = 0; i < static_cast<int>(exponent); ++i) result *= base;
    return result;
  }
  return RealPower(base, exponent);
}

std::string DistanceLaw::Name() const {
  if (IsNearest()) return "nb";
  return ShortestText(exponent_);
}

}  // namespace vestrel
