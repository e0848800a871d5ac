#pragma once
// How a neighbour's weight falls with its distance: an inverse power of the
// distance, or the nearest neighbours only. The weights are all that the
// ring scan and the kernel know of a law, so a new law needs only its kind
// here and its name in the settings table.

#include <string>

namespace vestrel {

class DistanceLaw {
 public:
  // A neighbour at distance d acts with 1 / d^exponent, exponent >= 0.
  static constexpr DistanceLaw Power(int exponent) { return DistanceLaw(Kind::Power, exponent); }
  // Ring 1 alone, every weight 1.
  static constexpr DistanceLaw Nearest() { return DistanceLaw(Kind::Nearest, 0); }

  bool IsNearest() const { return kind_ == Kind::Nearest; }
  // The power's exponent; 0 for the nearest neighbours.
  int Exponent() const { return exponent_; }
  // The rings whose agents act when `rings` are asked for.
  int ActingRings(int rings) const { return IsNearest() ? 1 : rings; }

  // The weight of a neighbour at distance d >= 1, and of a cell's own
  // opinion on it (as from distance 0.84). Powers are formed by repeated
  // multiplication, so every platform gets the same bits.
  double Weight(int distance) const { return 1.0 / Power(static_cast<double>(distance)); }
  double SelfWeight() const { return 1.0 / Power(kSelfDistance); }

  // "nb", or the exponent in decimal: "0" to "4".
  std::string Name() const { return IsNearest() ? "nb" : std::to_string(exponent_); }

  constexpr bool operator==(const DistanceLaw&) const = default;

 private:
  static constexpr double kSelfDistance = 0.84;
  enum class Kind { Power, Nearest };

  constexpr DistanceLaw(Kind kind, int exponent) : kind_(kind), exponent_(exponent) {}
  double Power(double base) const {
    double result = 1.0;
    for (int i = 0; i < exponent_; ++i) result *= base;
    return result;
  }

  Kind kind_;
  int exponent_;
};

}  // namespace vestrel
