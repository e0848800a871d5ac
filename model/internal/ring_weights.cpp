/*
 * Turns a distance law, or weights given outright, into split ring weights, their steps and their
 * cumulative reach. One constructor evaluates the law and delegates to the other, which fills
 * ring_ first because steps_ and reach_ are derived from it.
 */
#include "model/internal/ring_weights.h"

#include <algorithm>
#include <cmath>

namespace vestrel {

namespace {

std::vector<double> ManhattanWeights(const DistanceLaw& law, int rings) {
  std::vector<double> weights(static_cast<std::size_t>(rings) + 1, 0.0);
  for (int d = 1; d <= rings; ++d) weights[static_cast<std::size_t>(d)] = law.Weight(d);
  return weights;
}

std::vector<int> ManhattanPositions(int rings) {
  std::vector<int> positions(static_cast<std::size_t>(rings) + 1, 0);
  // A Manhattan ring at distance d has 4 * d cells, so 8 at distance 2.
  for (int d = 1; d <= rings; ++d) positions[static_cast<std::size_t>(d)] = 4 * d;
  return positions;
}

}  // namespace

// Even with no rings, ring 1 is built: the delegate copies it to index 0.
RingWeights::RingWeights(const Neighbourhood& neighbourhood)
    : RingWeights(neighbourhood.selfActs ? neighbourhood.law.SelfWeight() : 0.0,
                  ManhattanWeights(neighbourhood.law, std::max(neighbourhood.rings, 1)),
                  ManhattanPositions(std::max(neighbourhood.rings, 1))) {}

RingWeights::RingWeights(double self, const std::vector<double>& weights, const std::vector<int>& positions) {
  const int rings = static_cast<int>(weights.size()) - 1;
  self_ = self;
  // Zero is not a normal double, so an own opinion that does not act needs its own exemption.
  allNormal_ = self_ == 0.0 || std::isnormal(self_);
  ring_.assign(rings + 1, {});
  for (int d = 1; d <= rings; ++d) {
    const double weight = weights[static_cast<std::size_t>(d)];
    allNormal_ = allNormal_ && std::isnormal(weight);
    ring_[d] = SplitDouble::Of(weight);
  }
  ring_[0] = ring_[1];
  steps_.Fill(ring_);
  reach_.assign(rings + 1, 0.0);
  for (int d = 1; d <= rings; ++d)
    reach_[d] = reach_[d - 1] + positions[static_cast<std::size_t>(d)] * ring_[d].Value();
}

}  // namespace vestrel
