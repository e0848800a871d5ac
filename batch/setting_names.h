#pragma once
// The names the runner gives settings, on the command line and in its
// tables: the window's captions without their padding blanks, and words.

#include <string>

#include "model/params.h"
#include "model/window_params.h"

namespace vestrel {

// "6:4", "6:2:2", … for a preset item; PresetName(params) names the preset
// whose shares the parameters hold.
std::string PresetName(int opinions);
std::string PresetName(const ModelParams& params);
// The preset item whose shares these are.
int PresetIndex(const ModelParams& params);

// "nb", "0", … "4" for a "Distance Par" item; DistanceName(params) for the
// parameters' weights.
std::string DistanceName(int distancePar);
std::string DistanceName(const ModelParams& params);

// "wide" for 24 rings, "narrow" for 12, "" for any other count.
std::string ScopeName(int rings);

}  // namespace vestrel
