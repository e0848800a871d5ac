#pragma once
// Distance weights: a neighbour at distance D acts with 1 / D^p, a cell on
// itself with 1 / 0.84^p. Powers are formed by repeated multiplication so
// every implementation gets the same bits.

namespace vestrel {

inline constexpr double kSelfDistance = 0.84;

inline double Power(double base, int exponent) {
  double result = 1.0;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

inline double NeighbourWeight(int distance, int exponent) { return 1.0 / Power(static_cast<double>(distance), exponent); }

inline double SelfWeight(int exponent) { return 1.0 / Power(kSelfDistance, exponent); }

}  // namespace vestrel
