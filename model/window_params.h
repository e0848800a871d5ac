#pragma once
// The one place where the window's controls become a run's parameters.

#include "model/params.h"
#include "model/settings.h"

namespace vestrel {

// A 50 x 50 lattice of 12 rings, or 24 with Wide Scope, neighbours acting
// up to the same distance; "nb" scans ring 1 only.
ModelParams ParamsOf(const Settings& settings);

// Puts the opinion count and shares of preset item `index` into `params`.
void UsePreset(ModelParams& params, int index);

}  // namespace vestrel
