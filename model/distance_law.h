#pragma once
// How a neighbour's weight falls with its distance: an inverse power of the
// distance, or the nearest neighbours only. The weights are all that the
// ring scan and the kernel know of a law, so a new law needs only its kind
// here and its name in the settings table.

#include <string>

#include "model/real_math.h"

namespace vestrel {

class DistanceLaw {
 public:
  // A neighbour at distance d acts with 1 / d^exponent; any finite
  // exponent >= 0 (CheckParams refuses others).
  static constexpr DistanceLaw Power(double exponent) { return DistanceLaw(Kind::Power, exponent); }
  // Ring 1 alone, every weight 1.
  static constexpr DistanceLaw Nearest() { return DistanceLaw(Kind::Nearest, 0.0); }

  bool IsNearest() const { return kind_ == Kind::Nearest; }
  // The power's exponent; 0 for the nearest neighbours.
  double Exponent() const { return exponent_; }
  // The rings whose agents act when `rings` are asked for.
  int ActingRings(int rings) const { return IsNearest() ? 1 : rings; }

  // The weight of a neighbour at distance d >= 1, and of a cell's own
  // opinion on it (as from distance 0.84). The same bits on every platform:
  // see Raised.
  double Weight(int distance) const { return 1.0 / Raised(static_cast<double>(distance)); }
  double SelfWeight() const { return 1.0 / Raised(kSelfDistance); }

  // "nb", or the exponent in the shortest decimal that reads back as it:
  // "4", "1.5", "0.1".
  std::string Name() const;

  constexpr bool operator==(const DistanceLaw&) const = default;

 private:
  static constexpr double kSelfDistance = 0.84;
  enum class Kind { Power, Nearest };

  constexpr DistanceLaw(Kind kind, double exponent) : kind_(kind), exponent_(exponent) {}
  // base^exponent: by repeated multiplication for a whole exponent up to 64
  // (the bits every published run was played with), else by RealPower.
  double Raised(double base) const;

  Kind kind_;
  double exponent_;
};

}  // namespace vestrel
