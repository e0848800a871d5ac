#include "batch/setting_names.h"

#include <string_view>

namespace vestrel {
namespace {

std::string WithoutBlanks(std::string_view caption) {
  const auto first = caption.find_first_not_of(' ');
  const auto last = caption.find_last_not_of(' ');
  return std::string(caption.substr(first, last - first + 1));
}

}  // namespace

std::string PresetName(int opinions) { return WithoutBlanks(kOpinionPresets.at(opinions).caption); }

std::string DistanceName(int distancePar) { return WithoutBlanks(kDistanceParCaptions.at(distancePar)); }

}  // namespace vestrel
