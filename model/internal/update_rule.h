#pragma once
// How agents take their new opinions, derived once from a run's parameters
// beside the neighbourhood: the order of the updates in a round and the
// choice from an agent's leading opinions, with the random draws that
// choice takes, in their order.

#include "model/internal/heat_bath.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/params.h"
#include "model/random.h"

namespace vestrel {

struct UpdateRule {
  using Order = UpdateOrder;  // (params.h)

  Order order = Order::Asynchronous;
  int opinionCount = 2;
  double noise = 0.0;        // the chance that an update takes a uniformly random opinion instead
  double temperature = 0.0;  // above 0, every opinion may be taken (HeatBathChoice)
  bool fieldActs = false;    // an external field adds to one opinion's influence
  bool ratchet = false;      // only the opinions still held may be taken (HeldOpinion)

  static UpdateRule Of(const ModelParams& p) {
    return {p.order, p.opinionCount, p.noise, p.temperature, p.field > 0.0, p.ratchet};
  }

  bool Synchronous() const { return order == Order::Synchronous; }
  // Whether an update chooses from its leading opinions alone (Choose), or
  // needs every opinion's influence (ChooseFrom): at a temperature, where
  // a field adds to the sums that the kernel's leaders leave out, and with
  // a ratchet, which must know which opinions are still held.
  bool ChoosesAmongLeaders() const { return temperature == 0.0 && !fieldActs && !ratchet; }
  // Whether a round may end a run as stable: at a temperature no lattice
  // lasts, so only the round limit ends it.
  bool AbsorbsStable() const { return temperature == 0.0; }
  // Whether a round may end a run in consensus: also at a temperature once
  // the ratchet leaves a single opinion to take.
  bool AbsorbsConsensus() const { return temperature == 0.0 || ratchet; }

  // Whether the update of an agent whose leading opinions are `leaders`
  // takes a random draw. Updates that draw must play in the visiting order;
  // the others give the same opinion whenever they play.
  bool Draws(LeaderMask leaders) const { return noise > 0.0 || temperature > 0.0 || Tied(leaders); }

  // The new opinion of an agent that holds `own` and whose leading
  // opinions are `leaders`: the leader, a tie settled by one draw; then,
  // with noise, one real u, and if u < noise one of the opinions
  // 1..opinionCount uniformly instead. No noise, no draw.
  Opinion Choose(LeaderMask leaders, [[maybe_unused]] Opinion own, Random& rng) const {
    return WithNoise(PickLeader(leaders, rng), rng);
  }
  // The same from the influences 1..opinionCount on the agent, for any
  // count; at a temperature, the heat bath's one draw takes the leader's
  // place. Only the opinions `available` allows take part, the noise's too.
  template <typename Available = AnyOpinion>
  Opinion ChooseFrom(const double* influence, [[maybe_unused]] Opinion own, Random& rng,
                     Available available = {}) const {
    if (temperature > 0.0)
      return WithNoise(HeatBathChoice(influence, opinionCount, temperature, rng, available), rng, available);
    return WithNoise(PickLeader(influence, opinionCount, rng, available), rng, available);
  }
  // `leader`, or with noise the opinion the noise's draws give instead.
  template <typename Available = AnyOpinion>
  Opinion WithNoise(Opinion leader, Random& rng, Available available = {}) const {
    if (noise > 0.0 && rng.Real() < noise) return PickUniformly(opinionCount, rng, available);
    return leader;
  }

  bool operator==(const UpdateRule&) const = default;
};

}  // namespace vestrel
