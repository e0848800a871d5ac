#pragma once
// What a host hears of a run beside its displays, and what it may say to
// it: each round's end, a poll while the run plays, updates within a round,
// and whether it ends the run. A host overrides what it needs; the displays
// (RunView) draw, these record and steer.

#include <cstdint>

namespace vestrel {

struct ModelState;
struct RunState;

class RunHooks {
 public:
  virtual ~RunHooks() = default;

  // After the start (round 0) and after each round's end and stop tests;
  // the displays have shown the round already.
  virtual void RoundEnded(const ModelState&, const RunState&) {}
  // Asked after RoundEnded: whether the host ends the run there, beyond the
  // model's stop tests.
  virtual bool HostEndsRun() { return false; }

  // Called often while the run plays, so that a host can look for a stop
  // (by throwing, which ends the run): every 65536 updates (every update of
  // the literal ring scan, which may take long over one), between stretches
  // of a large start's lattice and of the kernel's tables, between
  // stretches of a large round's shuffle, and while a synchronous round
  // works out every agent's leaders, before its updates play.
  virtual void Poll() {}

  // The updates between two calls of Updated within an asynchronous or
  // random-sequential round; 0, the default, for none.
  virtual std::int32_t UpdateStep() const { return 0; }
  // After every UpdateStep() updates of such a round but its last
  // (the round's end is RoundEnded's), `updates` of them done.
  virtual void Updated(const ModelState&, std::int32_t /*updates*/) {}
};

}  // namespace vestrel
