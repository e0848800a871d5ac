#pragma once
// The threads a synchronous round's updates are split over. A run's results
// never depend on them: they are how it plays, not what.

#include <cstdint>

namespace vestrel {

// The most threads a round may be given.
inline constexpr int kMostRoundThreads = 256;

// The processor's hardware threads, at least 1; 1 in a build without threads.
int HardwareThreads();

// The threads a synchronous round of `cells` agents takes by default when
// `cores` hardware threads are its own: all of them once the lattice is
// large enough to gain from them, else one.
int DefaultRoundThreads(std::int64_t cells, int cores);

}  // namespace vestrel
