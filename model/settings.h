#pragma once
// The option controls as the model reads them. Radio-group fields hold the
// selected item index counted from 0; the defaults are the window's.

#include <array>
#include <cstdint>
#include <span>

namespace vestrel {

struct Settings {
  int Rounds = 3;        // "50", "100", "150", "500"
  int Opinions = 0;      // index into kOpinionPresets
  int DistancePar = 5;   // "nb", " 0", " 1", " 2", " 3", " 4"
  bool Edge = false;     // bounded lattice instead of a torus
  bool WideScope = true; // doubles Radius and DistanceLimit
  bool RemoveSelf = false;
  bool SummationM = true;  // accumulative model; off: fraction-size model
  bool RandomSeq = true;   // asynchronous in random order; off: synchronous
};

inline constexpr int kWindowSide = 50;  // the window's lattice is 50 x 50

struct OpinionPreset {
  const char* caption;
  std::uint8_t opinionCount;
  std::array<double, 4> shares;  // opinions 1..opinionCount; added in order they reach 1.0
};

inline constexpr std::array<OpinionPreset, 6> kOpinionPresets{{
    {"6:4", 2, {0.6, 0.4}},
    {"6:2:2 ", 3, {0.6, 0.2, 0.2}},
    {"4:3:3", 3, {0.4, 0.3, 0.3}},
    {"5:2.5:2.5", 3, {0.5, 0.25, 0.25}},
    {"4.5:4.5:1", 3, {0.45, 0.45, 0.1}},
    {"4:4:1:1", 4, {0.4, 0.4, 0.1, 0.1}},
}};

inline constexpr std::array<int, 4> kRoundLimits{50, 100, 150, 500};

// Captions of the "Distance Par" items; item 0 restricts the scan to ring 1.
inline constexpr std::array<const char*, 6> kDistanceParCaptions{"nb", " 0", " 1", " 2", " 3", " 4"};

// Exponent of the distance weight 1 / D^p for a "Distance Par" item.
constexpr int DistanceExponent(int distancePar) { return distancePar <= 1 ? 0 : distancePar - 1; }

}  // namespace vestrel
