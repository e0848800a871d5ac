#pragma once
// How a host has a run played: choices that never change what the run
// gives, only how fast it goes.

namespace vestrel {

struct PlayOptions {
  // How influences are worked out; both give the same bits, the ring scan is
  // the slow, literal reference.
  enum class Influences { Kernel, RingScan } influences = Influences::Kernel;
  // The threads a synchronous round's updates, and a large asynchronous
  // round's leaders (windowed_leaders.h), are split over (round_threads.h).
  int threads = 1;
};

}  // namespace vestrel
