/*
 * Turns a run's parameters into the distance its neighbours act over, and refuses parameters no
 * run can play. CheckParams tests one rule after another and throws at the first broken one, so a
 * caller hears of a single fault at a time. Its last test takes the acting distance from
 * ActingRingCount, which may ask RingsReachingAll, and holds it against LargestTorusRings. Nothing
 * here changes the parameters or keeps state.
 */
#include "model/params.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/input_error.h"
#include "model/number_text.h"

namespace vestrel {

// On a 50 x 50 torus both offsets are 25, giving 50 Manhattan rings or a Euclidean radius of 36;
// with walls they are 49, giving 98 or 70.
int RingsReachingAll(const ModelParams& p) {
  // The farthest offsets: to the opposite corner, or on a torus half way round.
  const std::int64_t dx = p.bounded ? p.width - 1 : p.width / 2, dy = p.bounded ? p.height - 1 : p.height / 2;
  if (p.metric == Metric::Manhattan) return static_cast<int>(dx + dy);
  // 64 bits matter here: a side may be as long as kMaxAgents, whose square overflows an int.
  const std::int64_t squared = dx * dx + dy * dy;
  // For 1250 the cast cuts 35.36 to 35, and the second loop then raises it to 36, as 35 * 35 is
  // only 1225.
  auto radius = static_cast<std::int64_t>(std::sqrt(static_cast<double>(squared)));
  while (radius * radius > squared) --radius;  // the whole square root, whatever sqrt rounded to
  while (radius * radius < squared) ++radius;  // rounded up
  return static_cast<int>(radius);
}

// The nearest-neighbour test comes first, so it overrides both `allAgents` and `rings`.
int ActingRingCount(const ModelParams& p) {
  if (p.distance.IsNearest()) return 1;
  return p.allAgents ? RingsReachingAll(p) : p.rings;
}

// Rings reaching R span 2R + 1 cells, which must fit the shorter side: 49 and 50 both allow 24,
// while 1 and 2 allow 0.
int LargestTorusRings(int width, int height) { return (std::min(width, height) - 1) / 2; }

void CheckParams(const ModelParams& p) {
  const std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
  // The sides are tested before the product, which is widened first so that it cannot overflow;
  // later checks rely on this bound when they multiply the sides again.
  if (p.width < 1 || p.height < 1 || std::int64_t{p.width} * p.height > kMaxAgents)
    throw InputError("the lattice " + size + " is outside 1 x 1 to " + std::to_string(kMaxAgents) + " agents");
  if (p.rings < 1) throw InputError("the ring count " + std::to_string(p.rings) + " is below 1");
  // Written as a negated range, here and below, so that NaN, which fails every comparison, is
  // refused too.
  if (!(p.distance.Exponent() >= 0.0 && std::isfinite(p.distance.Exponent())))
    throw InputError("the distance exponent " + p.distance.Name() + " is not a finite number of at least 0");
  if (p.law == LawForm::OnePlus && p.distance.IsNearest())
    throw InputError("the one-plus law needs a distance exponent, not the nearest neighbours (nb)");
  if (!(p.noise >= 0.0 && p.noise <= 1.0))
    throw InputError("the noise " + ShortestText(p.noise) + " is outside 0 to 1");
  if (!(p.temperature >= 0.0 && std::isfinite(p.temperature)))
    throw InputError("the temperature " + ShortestText(p.temperature) + " is not a finite number of at least 0");
  if (!(p.field >= 0.0 && std::isfinite(p.field)))
    throw InputError("the field " + ShortestText(p.field) + " is not a finite number of at least 0");
  // Applies even while the field is 0.
  if (p.fieldOpinion < 1 || p.fieldOpinion > p.opinionCount)
    throw InputError("the field acts on opinion " + std::to_string(p.fieldOpinion) + ", which a run of " +
                     std::to_string(p.opinionCount) + " opinions lacks");
  if (p.strengths == StrengthKind::Given) {
    const auto agents = static_cast<std::size_t>(std::int64_t{p.width} * p.height);
    const AgentStrengths* given = p.givenStrengths.get();
    if (given == nullptr || given->persuasiveness.size() != agents || given->supportiveness.size() != agents)
      throw InputError(
          (given == nullptr || given->source.empty() ? std::string("the strengths given") : given->source) +
          ": strengths for a " +
          (given == nullptr ? std::string("missing")
                            : std::to_string(given->width) + " x " + std::to_string(given->height)) +
          " lattice, not the " + size + " one");
  }
  if (p.roundLimit < 1) throw InputError("the round limit " + std::to_string(p.roundLimit) + " is below 1");
  // Runs before the general opinion count test, so a distinct start of unsuitable size is reported
  // by its lattice.
  if (p.start == StartKind::Distinct) {
    const std::int64_t agents = std::int64_t{p.width} * p.height;
    if (agents < 2 || agents > kMostOpinions)
      throw InputError("a distinct start gives each of the " + size +
                       " agents an opinion of its own, which needs 2 to " + std::to_string(kMostOpinions) + " agents");
    if (p.opinionCount != agents)
      throw InputError("a distinct start of " + size + " agents holds " + std::to_string(agents) + " opinions, not " +
                       std::to_string(p.opinionCount));
  }
  if (p.opinionCount < 2 || p.opinionCount > kMostOpinions)
    throw InputError("the opinion count " + std::to_string(p.opinionCount) + " is outside 2 to " +
                     std::to_string(kMostOpinions));
  if (p.start == StartKind::Shares && p.shares.size() != static_cast<std::size_t>(p.opinionCount))
    throw InputError(std::to_string(p.shares.size()) + " shares for " + std::to_string(p.opinionCount) + " opinions");
  // Every agent acting takes each once, by its nearest image.
  const int rings = ActingRingCount(p);
  // Nearest neighbours still face the ring limit, even with `allAgents` set: their one ring needs
  // a torus at least 3 cells wide and high.
  const bool byImage = p.allAgents && !p.distance.IsNearest();
  if (!p.bounded && !byImage && rings > LargestTorusRings(p.width, p.height)) {
    const int largest = LargestTorusRings(p.width, p.height);
    throw InputError("a " + size + " torus allows " +
                     (largest == 0 ? std::string("no ring of distinct agents (use a bounded lattice)")
                                   : "at most " + std::to_string(largest) + (largest == 1 ? " ring" : " rings")) +
                     ", not " + std::to_string(rings));
  }
}

}  // namespace vestrel
