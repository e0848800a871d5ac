/*
 * Turns window captions and model parameters into the short names the runner uses, and finds the
 * preset that a set of parameters matches.
 */
#include "batch/setting_names.h"

#include <string_view>

namespace vestrel {
namespace {

// The caption needs a character other than a blank, or substr throws. In "  6:4 " the first is at
// 2 and the last at 4, which gives 3 characters.
std::string WithoutBlanks(std::string_view caption) {
  const auto first = caption.find_first_not_of(' ');
  const auto last = caption.find_last_not_of(' ');
  return std::string(caption.substr(first, last - first + 1));
}

}  // namespace

std::string PresetName(int opinions) { return WithoutBlanks(kOpinionPresets.at(opinions).caption); }

int PresetIndex(const ModelParams& params) {
  for (std::size_t i = 0; i < kOpinionPresets.size(); ++i) {
    ModelParams preset;
    UsePreset(preset, static_cast<int>(i));
    // Only the opinion count and shares decide, so other settings may differ; the first match
    // wins.
    if (preset.opinionCount == params.opinionCount && preset.shares == params.shares) return static_cast<int>(i);
  }
  return -1;
}

std::string PresetName(const ModelParams& params) {
  const int index = PresetIndex(params);
  return index < 0 ? "" : PresetName(index);
}

std::string DistanceName(int distancePar) { return WithoutBlanks(kDistanceParCaptions.at(distancePar)); }

std::string DistanceName(const ModelParams& params) {
  return params.nearestOnly ? "nb" : std::to_string(params.exponent);
}

std::string ScopeName(int rings) { return rings == 24 ? "wide" : rings == 12 ? "narrow" : ""; }

}  // namespace vestrel
