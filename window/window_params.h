#pragma once
// The one place where the window's controls become a run's parameters.

#include "model/params.h"
#include "window/settings.h"

namespace vestrel {

// A 50 x 50 lattice of 12 rings, or 24 with Wide Scope; "nb" acts from
// ring 1 only.
ModelParams ParamsOf(const Settings& settings);

}  // namespace vestrel
