#pragma once
// What a run is, in the model's own terms: the lattice, the neighbourhood,
// the weights, the update rule, the round limit and the opinion shares.
// Every host fills one of these; nothing else describes a run's model.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/distance_law.h"
#include "model/lattice.h"
#include "model/strengths.h"

namespace vestrel {

// How far apart two agents are: |dx| + |dy|, or sqrt(dx^2 + dy^2); on a
// torus by the nearest image, dx in (-width/2, width/2], dy likewise.
enum class Metric { Manhattan, Euclidean };

// The largest lattice: every side from 1, at most this many agents.
inline constexpr std::int64_t kMaxAgents = std::int64_t{4096} * 4096;

// The order of the updates in a round. Asynchronous: every agent once, in a
// fresh random order, each reading the live lattice. Synchronous: every agent
// reads the round's start. Random-sequential: W x H agents drawn uniformly
// with repetition, each reading the live lattice.
enum class UpdateOrder { Asynchronous, Synchronous, RandomSequential };

// How the start lattice is made. Shares: one random real an agent picks its
// opinion by the shares. Distinct: every agent its own opinion, agent s
// (the cell index) opinion s, with no draw; the run holds W x H opinions.
enum class StartKind { Shares, Distinct };

struct ModelParams {
  int width = 50;
  int height = 50;
  int rings = 24;          // neighbours act up to this distance R: Manhattan rings, or a Euclidean radius
  bool allAgents = false;  // every agent of the lattice acts, whatever `rings` says
  Metric metric = Metric::Manhattan;
  DistanceLaw distance = DistanceLaw::Power(4);  // the exponent, or the nearest neighbours
  LawForm law = LawForm::Power;                  // how the weights fall with the exponent
  bool bounded = false;                          // walls at the edges instead of a torus
  bool selfActs = true;                          // a cell's own opinion acts on it, as from distance 0.84
  bool accumulative = true;                      // false: each sum divided by the square root of its contributors
  UpdateOrder order = UpdateOrder::Asynchronous;
  double noise = 0.0;  // the chance that an update takes a uniformly random opinion instead of its leader
  // The social temperature: above 0 an update takes opinion k with a chance
  // that grows as exp(influence of k / temperature), rather than the leader.
  double temperature = 0.0;
  // Agents' persuasiveness and supportiveness; with Given, `givenStrengths`
  // holds them, one of each for every agent.
  StrengthKind strengths = StrengthKind::Equal;
  std::shared_ptr<const AgentStrengths> givenStrengths = nullptr;
  // An external field: `field` >= 0 added to the influence of opinion
  // `fieldOpinion` on every agent; none while 0.
  int fieldOpinion = 1;
  double field = 0.0;
  // Whether an opinion that no agent holds any more is gone for good: an
  // update chooses only among the opinions held at its moment (a
  // synchronous round's, at the round's start).
  bool ratchet = false;
  int roundLimit = 500;
  StartKind start = StartKind::Shares;
  int opinionCount = 2;                  // with a distinct start, width x height (SettleStart)
  std::vector<double> shares{0.6, 0.4};  // opinion k's at k - 1, one for each opinion; added in order they reach 1.0

  bool operator==(const ModelParams&) const = default;
};

// Gives a distinct start its opinion count, one an agent; leaves any
// other start as it is. For a host that sets the start or the size.
inline void SettleStart(ModelParams& p) {
  if (p.start == StartKind::Distinct) p.opinionCount = p.width * p.height;
}

// The law the neighbours act by: the distance's exponent in the law's form.
inline DistanceLaw ActingLaw(const ModelParams& p) { return p.distance.InForm(p.law); }

// The distance that reaches the farthest agent of the lattice (by the
// nearest image on a torus) in `p`'s metric, rounded up: the rings or the
// radius that make every agent act. 0 on a single agent's torus.
int RingsReachingAll(const ModelParams& p);

// The distance up to which neighbours act: 1 for the nearest neighbours,
// else RingsReachingAll when every agent acts, else the rings asked for.
int ActingRingCount(const ModelParams& p);

// The largest ring count a torus of this size allows: the diamond, or the
// disk of that radius, must hold distinct agents, so 2 * rings <
// min(width, height) in either metric. 0 when none fits.
int LargestTorusRings(int width, int height);

// Throws InputError naming what is wrong with `params` when no run can play them.
void CheckParams(const ModelParams& params);

}  // namespace vestrel
