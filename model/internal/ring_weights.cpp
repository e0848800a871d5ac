/*
 * Works out each ring's weight once, split for exact adding, and from those the steps and the
 * running bounds.
 */
#include "model/internal/ring_weights.h"

#include <algorithm>
#include <cmath>

namespace vestrel {

RingWeights::RingWeights(const Neighbourhood& neighbourhood) {
  const DistanceLaw& law = neighbourhood.law;
  const int rings = std::max(neighbourhood.rings, 1);
  self_ = neighbourhood.selfActs ? law.SelfWeight() : 0.0;
  allNormal_ = self_ == 0.0 || std::isnormal(self_);
  ring_.assign(rings + 1, {});
  for (int d = 1; d <= rings; ++d) {
    const double weight = law.Weight(d);
    allNormal_ = allNormal_ && std::isnormal(weight);
    ring_[d] = SplitDouble::Of(weight);
  }
  ring_[0] = ring_[1];
  steps_.Fill(ring_);
  reach_.assign(rings + 1, 0.0);
  // Ring d has 4d positions, so weights of 1.0 and 0.5 give reaches of 4 and 4 + 8 * 0.5 = 8.
  for (int d = 1; d <= rings; ++d) reach_[d] = reach_[d - 1] + 4.0 * d * ring_[d].Value();
}

}  // namespace vestrel
