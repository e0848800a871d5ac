#pragma once
// A parameter sweep: every combination of the values given for each setting.

#include <functional>
#include <vector>

#include "model/params.h"

namespace vestrel {

// The values one setting takes in a sweep, each as the change it makes to a
// Settings, in the order given.
using Axis = std::vector<std::function<void(ModelParams&)>>;

// Every combination of one value per axis applied to `base`, like nested
// loops: the first axis changes slowest, the last fastest. No axes give
// `base` alone.
std::vector<ModelParams> ExpandGrid(const ModelParams& base, const std::vector<Axis>& axes);

}  // namespace vestrel
