#pragma once
// How a neighbour's weight falls with its distance: an inverse power of the
// distance, one over one plus a power, or the nearest neighbours only. The weights are all that the
// ring scan and the kernel know of a law, so a new law needs only its kind
// here and its name in the settings table.

#include <cstdint>
#include <string>

#include "model/real_math.h"

namespace vestrel {

// The form of a law with an exponent p: 1 / d^p, or 1 / (1 + d^p).
enum class LawForm { Power, OnePlus };

class DistanceLaw {
 public:
  // A neighbour at distance d acts with 1 / d^exponent; any finite
  // exponent >= 0 (CheckParams refuses others).
  static constexpr DistanceLaw Power(double exponent) { return DistanceLaw(Kind::Power, exponent); }
  // A neighbour at distance d acts with 1 / (1 + d^exponent), a cell's own
  // opinion with 1: the weight stays finite at short distances.
  static constexpr DistanceLaw OnePlus(double exponent) { return DistanceLaw(Kind::OnePlus, exponent); }
  // Ring 1 alone, every weight 1.
  static constexpr DistanceLaw Nearest() { return DistanceLaw(Kind::Nearest, 0.0); }
  // The law of `form` with this law's exponent; the nearest neighbours stay so.
  constexpr DistanceLaw InForm(LawForm form) const {
    if (IsNearest()) return *this;
    return form == LawForm::OnePlus ? OnePlus(exponent_) : Power(exponent_);
  }

  constexpr bool IsNearest() const { return kind_ == Kind::Nearest; }
  constexpr LawForm Form() const { return kind_ == Kind::OnePlus ? LawForm::OnePlus : LawForm::Power; }
  // The power's exponent; 0 for the nearest neighbours.
  double Exponent() const { return exponent_; }
  // The rings whose agents act when `rings` are asked for.
  int ActingRings(int rings) const { return IsNearest() ? 1 : rings; }

  // The weight of a neighbour at distance d >= 1, and of a cell's own
  // opinion on it (for a power, as from distance 0.84). The same bits on
  // every platform: see Raised.
  double Weight(int distance) const { return WeightOfRaised(Raised(static_cast<double>(distance), exponent_)); }
  // The weight of a neighbour at the Euclidean distance sqrt(squared), for
  // a whole squared >= 1: d^exponent is formed as squared^(exponent / 2), so
  // that no square root's rounding enters it.
  double WeightAtSquared(std::int64_t squared) const {
    return WeightOfRaised(Raised(static_cast<double>(squared), exponent_ / 2.0));
  }
  double SelfWeight() const { return kind_ == Kind::OnePlus ? 1.0 : 1.0 / Raised(kSelfDistance, exponent_); }

  // "nb", or the exponent in the shortest decimal that reads back as it:
  // "4", "1.5", "0.1".
  std::string Name() const;

  constexpr bool operator==(const DistanceLaw&) const = default;

 private:
  static constexpr double kSelfDistance = 0.84;
  enum class Kind { Power, Nearest, OnePlus };

  constexpr DistanceLaw(Kind kind, double exponent) : kind_(kind), exponent_(exponent) {}
  // base^exponent: by repeated multiplication for a whole exponent up to 64
  // (the bits every published run was played with), else by RealPower.
  static double Raised(double base, double exponent);
  // The weight of a neighbour whose distance raised to the exponent is `raised`.
  double WeightOfRaised(double raised) const { return 1.0 / (kind_ == Kind::OnePlus ? 1.0 + raised : raised); }

  Kind kind_;
  double exponent_;
};

}  // namespace vestrel
