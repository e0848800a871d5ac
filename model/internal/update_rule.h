#pragma once
// How agents take their new opinions, derived once from a run's parameters
// beside the neighbourhood: the order of the updates in a round and the
// choice from an agent's leading opinions, with the random draws that
// choice takes, in their order.

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/params.h"
#include "model/random.h"

namespace vestrel {

struct UpdateRule {
  using Order = UpdateOrder;  // (params.h)

  Order order = Order::Asynchronous;
  int opinionCount = 2;
  double noise = 0.0;  // the chance that an update takes a uniformly random opinion instead

  static UpdateRule Of(const ModelParams& p) { return {p.order, p.opinionCount, p.noise}; }

  bool Synchronous() const { return order == Order::Synchronous; }

  // Whether the update of an agent whose leading opinions are `leaders`
  // takes a random draw. Updates that draw must play in the visiting order;
  // the others give the same opinion whenever they play.
  bool Draws(LeaderMask leaders) const { return noise > 0.0 || Tied(leaders); }

  // The new opinion of an agent that holds `own` and whose leading
  // opinions are `leaders`: the leader, a tie settled by one draw; then,
  // with noise, one real u, and if u < noise one of the opinions
  // 1..opinionCount uniformly instead. No noise, no draw.
  Opinion Choose(LeaderMask leaders, [[maybe_unused]] Opinion own, Random& rng) const {
    return WithNoise(PickLeader(leaders, rng), rng);
  }
  // The same from the influences 1..opinionCount on the agent, for any count.
  Opinion ChooseFrom(const double* influence, [[maybe_unused]] Opinion own, Random& rng) const {
    return WithNoise(PickLeader(influence, opinionCount, rng), rng);
  }
  // `leader`, or with noise the opinion the noise's draws give instead.
  Opinion WithNoise(Opinion leader, Random& rng) const {
    if (noise > 0.0 && rng.Real() < noise) return static_cast<Opinion>(rng.Below(opinionCount) + 1);
    return leader;
  }

  bool operator==(const UpdateRule&) const = default;
};

}  // namespace vestrel
