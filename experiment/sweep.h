#pragma once
// A parameter sweep: every combination of the values given for each setting,
// enumerated on demand, so that a grid of any number of points costs only
// what the points asked for cost.

#include <cstdint>
#include <functional>
#include <vector>

#include "model/params.h"

namespace vestrel {

// The values one setting takes in a sweep, each as the change it makes to a
// grid point, in the order given.
using Axis = std::vector<std::function<void(ModelParams&)>>;

class Grid {
 public:
  // Every combination of one value per axis applied to `base`, like nested
  // loops: the first axis changes slowest, the last fastest. No axes give
  // `base` alone. Every axis holds one value at least.
  Grid() = default;
  Grid(ModelParams base, std::vector<Axis> axes);

  std::int64_t Size() const { return size_; }
  // Point `index`, 0 <= index < Size().
  ModelParams At(std::int64_t index) const;
  // The point every axis leaves alone; changing it changes every point.
  ModelParams& Base() { return base_; }
  // Whether `test` holds for the base or for the base with any one value of
  // any axis: for a test of one setting, whether it holds at any point,
  // without enumerating the points.
  bool AnyValue(const std::function<bool(const ModelParams&)>& test) const;
  // The most opinions of a point: the base's, or one value's of an axis,
  // or with a distinct start the most agents.
  int MostOpinions() const;
  // The most agents of a point.
  std::int64_t MostAgents() const;

 private:
  ModelParams base_;
  std::vector<Axis> axes_;
  std::int64_t size_ = 1;  // saturates past the largest int64, which no sweep reaches
};

}  // namespace vestrel
