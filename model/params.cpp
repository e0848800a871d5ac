#include "model/params.h"

#include <algorithm>

namespace vestrel {

int LargestTorusRings(int width, int height) { return (std::min(width, height) - 1) / 2; }

std::string ParamsProblem(const ModelParams& p) {
  const std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
  if (p.width < 1 || p.height < 1 || std::int64_t{p.width} * p.height > kMaxAgents)
    return "the lattice " + size + " is outside 1 x 1 to " + std::to_string(kMaxAgents) + " agents";
  if (p.rings < 1) return "the ring count " + std::to_string(p.rings) + " is below 1";
  if (p.reach < 1) return "the reach " + std::to_string(p.reach) + " is below 1";
  if (p.exponent < 0) return "the distance exponent " + std::to_string(p.exponent) + " is below 0";
  if (p.roundLimit < 1) return "the round limit " + std::to_string(p.roundLimit) + " is below 1";
  if (p.opinionCount < 2 || p.opinionCount > kMaxOpinions)
    return "the opinion count " + std::to_string(p.opinionCount) + " is outside 2 to " + std::to_string(kMaxOpinions);
  if (!p.bounded && p.ScannedRings() > LargestTorusRings(p.width, p.height)) {
    const int largest = LargestTorusRings(p.width, p.height);
    return "a " + size + " torus allows " +
           (largest == 0 ? std::string("no ring of distinct agents (use a bounded lattice)")
                         : "at most " + std::to_string(largest) + " rings") +
           ", not " + std::to_string(p.ScannedRings());
  }
  return "";
}

}  // namespace vestrel
