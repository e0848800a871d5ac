#pragma once
// A neighbourhood's weights in the forms its sums use: the own opinion's,
// each ring's split for the exact shortcut of exact_sum.h with its steps in
// every binade, and the most the rings out to each distance can give.

#include <vector>

#include "model/internal/exact_sum.h"
#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"

namespace vestrel {

class RingWeights {
 public:
  RingWeights() = default;
  explicit RingWeights(const Neighbourhood& neighbourhood);
  // Rings 1..weights.size() - 1 of those weights, each of `positions[d]`
  // positions at most, and the own opinion's weight `self` (0 when it does
  // not act); index 0 of both unused.
  RingWeights(double self, const std::vector<double>& weights, const std::vector<int>& positions);

  // The own opinion's weight; 0 when it does not act.
  double Self() const { return self_; }
  // Ring d's weight, for d from 1 to the rings (at least 1): for the
  // neighbourhood's Manhattan rings, the law's weight of distance d.
  SplitDouble Ring(int d) const { return ring_[d]; }
  const StepTable& Steps() const { return steps_; }
  // The weight of rings 1..d were every position taken.
  double Reach(int d) const { return reach_[d]; }
  // Whether every weight that acts is a positive normal double, as the
  // exact shortcut and the early leader's bounds need; a steep power's far
  // rings may weigh less (even nothing) or its own opinion more (infinity).
  bool AllNormal() const { return allNormal_; }

 private:
  double self_ = 0.0;
  std::vector<SplitDouble> ring_;  // index 0 repeats ring 1: never added, and keeps the steps free of zero weights
  StepTable steps_;
  std::vector<double> reach_;
  bool allNormal_ = true;
};

}  // namespace vestrel
