#include "model/distance_law.h"

#include <cmath>

#include "model/number_text.h"

namespace vestrel {
namespace {

constexpr int kLargestMultipliedExponent = 64;

// ln 2 in two parts, the first with trailing zeros so that k * kLn2High is
// exact for every binary exponent k of a double.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

// A value as an unevaluated sum high + low, |low| at most half an ulp of high.
struct DoubleDouble {
  double high, low;
};

DoubleDouble TwoSum(double a, double b) {
  const double s = a + b, bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's exact product, without a fused multiply-add, which not every
// platform has.
DoubleDouble TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const auto split = [](double v) {
    const double t = kSplitter * v, high = t - (t - v);
    return DoubleDouble{high, v - high};
  };
  const DoubleDouble as = split(a), bs = split(b);
  const double p = a * b;
  return {p, ((as.high * bs.high - p) + as.high * bs.low + as.low * bs.high) + as.low * bs.low};
}

// ln x for a positive normal x: k ln 2 + ln m with m in [sqrt(1/2), sqrt(2)),
// ln m = 2 atanh(s) = 2s + 2s^3/3 + ..., s = (m - 1) / (m + 1) carried to
// twice the precision, so that a large exponent multiplies no lost bits.
DoubleDouble Log(double x) {
  int k = 0;
  double m = std::frexp(x, &k);  // exact: m in [1/2, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --k;
  }
  const double f = m - 1.0;  // exact for m in [1/2, 2]
  const DoubleDouble d = TwoSum(2.0, f);
  const double s = f / d.high;
  const DoubleDouble sd = TwoProduct(s, d.high);
  const double sLow = (((f - sd.high) - sd.low) - s * d.low) / d.high;  // s + sLow = f / (2 + f)
  const double s2 = s * s;
  double series = 0.0;  // (atanh(s) / s - 1) / s^2 = 1/3 + s^2/5 + ..., |s| <= 0.172
  for (int n = 27; n >= 3; n -= 2) series = 1.0 / n + s2 * series;
  const DoubleDouble logM = TwoSum(2.0 * s, 2.0 * sLow + 2.0 * s * s2 * series);
  const DoubleDouble head = TwoSum(k * kLn2High, logM.high);
  return {head.high, head.low + (logM.low + k * kLn2Low)};
}

// e^(y.high + y.low) for |y| within the doubles' range: 2^k e^r with
// |r| <= ln(2)/2, e^r by its series.
double Exp(DoubleDouble y) {
  if (y.high > 710.0) return HUGE_VAL;
  if (y.high < -746.0) return 0.0;
  const double k = std::floor(y.high / 0.69314718055994530942 + 0.5);  // the nearest whole multiple of ln 2
  const double r = ((y.high - k * kLn2High) - k * kLn2Low) + y.low;
  double series = 0.0;
  for (int n = 20; n >= 1; --n) series = 1.0 + r * series / n;
  return std::ldexp(series, static_cast<int>(k));
}

}  // namespace

double RealPower(double x, double a) {
  if (a == 0.0 || x == 1.0) return 1.0;
  const DoubleDouble log = Log(x);
  const DoubleDouble product = TwoProduct(a, log.high);
  return Exp(TwoSum(product.high, product.low + a * log.low));
}

double DistanceLaw::Raised(double base) const {
  if (exponent_ == std::floor(exponent_) && exponent_ <= kLargestMultipliedExponent) {
    double result = 1.0;
    for (int i = 0; i < static_cast<int>(exponent_); ++i) result *= base;
    return result;
  }
  return RealPower(base, exponent_);
}

std::string DistanceLaw::Name() const {
  if (IsNearest()) return "nb";
  return ShortestText(exponent_);
}

}  // namespace vestrel
