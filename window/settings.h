#pragma once
// The option controls as the window reads them. Radio-group fields hold the
// selected item index counted from 0; the defaults are the window's.
// window_params.h maps them onto a run's parameters.

#include <array>
#include <cstdint>
#include <string_view>

namespace vestrel {

struct Settings {
  int Rounds = 3;         // "50", "100", "150", "500"
  int Opinions = 0;       // index into kOpinionsItems
  int DistancePar = 5;    // "nb", " 0", " 1", " 2", " 3", " 4"
  bool Edge = false;      // bounded lattice instead of a torus
  bool WideScope = true;  // 24 rings instead of 12
  bool RemoveSelf = false;
  bool SummationM = true;  // accumulative model; off: fraction-size model
  bool RandomSeq = true;   // asynchronous in random order; off: synchronous
};

inline constexpr int kWindowSide = 50;  // the window's lattice is 50 x 50

// The "Opinions" items: each caption, and the preset it names.
struct OpinionsItem {
  const char* caption;
  std::string_view preset;
};
inline constexpr std::array<OpinionsItem, 6> kOpinionsItems{{
    {"6:4", "6:4"},
    {"6:2:2 ", "6:2:2"},
    {"4:3:3", "4:3:3"},
    {"5:2.5:2.5", "5:2.5:2.5"},
    {"4.5:4.5:1", "4.5:4.5:1"},
    {"4:4:1:1", "4:4:1:1"},
}};

// The "Rounds" items.
inline constexpr std::array<int, 4> kRoundLimits{50, 100, 150, 500};

// Captions of the "Distance Par" items; item 0 restricts the scan to ring 1,
// items 1 to 5 weigh a neighbour by 1 / D^0 to 1 / D^4.
inline constexpr std::array<const char*, 6> kDistanceParCaptions{"nb", " 0", " 1", " 2", " 3", " 4"};

}  // namespace vestrel
