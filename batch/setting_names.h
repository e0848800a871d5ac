#pragma once
// The names the runner gives the window's radio items, on the command line
// and in its tables: the captions without their padding blanks.

#include <string>

#include "model/settings.h"

namespace vestrel {

// "6:4", "6:2:2", … for Settings::Opinions.
std::string PresetName(int opinions);
// "nb", "0", … "4" for Settings::DistancePar.
std::string DistanceName(int distancePar);

}  // namespace vestrel
