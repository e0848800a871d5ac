#pragma once
// The named initial shares every host offers: "6:4" is 0.6 and 0.4.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "model/params.h"

namespace vestrel {

struct Preset {
  static constexpr int kMostShares = 4;  // the most opinions a preset names

  std::string_view name;
  int opinionCount;
  std::array<double, kMostShares> shares;  // added in order they reach 1.0

  auto Shares() const { return std::span(shares).first(static_cast<std::size_t>(opinionCount)); }
};

inline constexpr std::array<Preset, 6> kPresets{{
    {"6:4", 2, {0.6, 0.4}},
    {"6:2:2", 3, {0.6, 0.2, 0.2}},
    {"4:3:3", 3, {0.4, 0.3, 0.3}},
    {"5:2.5:2.5", 3, {0.5, 0.25, 0.25}},
    {"4.5:4.5:1", 3, {0.45, 0.45, 0.1}},
    {"4:4:1:1", 4, {0.4, 0.4, 0.1, 0.1}},
}};

// Gives `params` the preset's opinion count and shares.
inline void UsePreset(ModelParams& params, const Preset& preset) {
  params.opinionCount = preset.opinionCount;
  params.shares.assign(preset.Shares().begin(), preset.Shares().end());
}

// The preset whose shares `params` holds; none for other shares, and for a
// start without shares.
inline const Preset* PresetOf(const ModelParams& params) {
  if (params.start == StartKind::Distinct) return nullptr;
  for (const Preset& preset : kPresets)
    if (preset.opinionCount == params.opinionCount &&
        std::equal(preset.Shares().begin(), preset.Shares().end(), params.shares.begin(), params.shares.end()))
      return &preset;
  return nullptr;
}

// The preset named `name`; none for another name.
inline const Preset* FindPreset(std::string_view name) {
  for (const Preset& preset : kPresets)
    if (preset.name == name) return &preset;
  return nullptr;
}

}  // namespace vestrel
