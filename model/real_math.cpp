#include "model/real_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vestrel {
namespace {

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

// 2^(j/64) for j = 0..63 as high + low, |low| within half an ulp of high.
constexpr DoubleDouble kTwoToSixtyFourths[64] = {{0x1.0000000000000p+0, 0x0.0p+0},
                                                 {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
                                                 {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
                                                 {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
                                                 {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
                                                 {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
                                                 {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
                                                 {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
                                                 {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
                                                 {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
                                                 {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
                                                 {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
                                                 {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
                                                 {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
                                                 {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
                                                 {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
                                                 {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
                                                 {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
                                                 {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
                                                 {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
                                                 {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
                                                 {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
                                                 {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
                                                 {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
                                                 {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
                                                 {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
                                                 {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
                                                 {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
                                                 {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
                                                 {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
                                                 {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
                                                 {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
                                                 {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
                                                 {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
                                                 {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
                                                 {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
                                                 {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
                                                 {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
                                                 {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
                                                 {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
                                                 {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
                                                 {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
                                                 {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
                                                 {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
                                                 {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
                                                 {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
                                                 {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
                                                 {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
                                                 {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
                                                 {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
                                                 {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
                                                 {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
                                                 {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
                                                 {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
                                                 {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
                                                 {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
                                                 {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
                                                 {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
                                                 {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
                                                 {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
                                                 {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
                                                 {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
                                                 {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
                                                 {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55}};

// ln(2)/64 in two parts, the first of 32 bits so that k * kLn2By64High is
// exact for every k RealExp forms.
constexpr double kLn2By64High = 0x1.62e42fee00000p-7;
constexpr double kLn2By64Low = 0x1.a39ef35793c76p-39;

}  // namespace

double RealPower(double x, double a) {
  if (a == 0.0 || x == 1.0) return 1.0;
  const DoubleDouble log = Log(x);
  const DoubleDouble product = TwoProduct(a, log.high);
  return Exp(TwoSum(product.high, product.low + a * log.low));
}

double RealExp(double x) {
  if (!(x > -745.2)) return x != x ? x : 0.0;
  if (x > 709.8) return HUGE_VAL;
  // x = (64m + j) ln(2)/64 + r with |r| <= ln(2)/128: e^x = 2^m 2^(j/64) e^r.
  // Adding and taking away 1.5 * 2^52 rounds to the nearest whole number,
  // without a call to the C library.
  constexpr double kRounder = 0x1.8p52;
  const double k = (x * 0x1.71547652b82fep+6 + kRounder) - kRounder;
  const double r = (x - k * kLn2By64High) - k * kLn2By64Low;
  // e^r - 1 to degree 6: the first term left out is below 2^-60 of the sum.
  const double expm1 = r + r * r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720)))));
  const int whole = static_cast<int>(k);
  const int j = whole & 63, m = (whole - j) / 64;
  const DoubleDouble t = kTwoToSixtyFourths[j];
  const double mantissa = t.high + (t.low + t.high * expm1);  // in [1, 2]
  // 2^m exactly, for the results a double holds in full; the others
  // rounded once, by ldexp.
  if (m < -1021 || m > 1023) return std::ldexp(mantissa, m);
  const std::uint64_t bits = static_cast<std::uint64_t>(m + 1023) << 52;
  double power = 0.0;
  std::memcpy(&power, &bits, sizeof power);  // std::bit_cast, which the page's Emscripten library lacks
  return mantissa * power;
}

}  // namespace vestrel
