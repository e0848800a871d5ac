#pragma once
// The seeds of the runs of a sweep. Each run's seed is a hash of the base
// seed, the text naming its grid point and its replicate number, so that
// runs never share a seed by accident, and a sweep that gains grid points or
// replicates keeps the runs it already had.

#include <cstdint>
#include <string_view>

namespace vestrel {

// The seed of replicate `replicate` (counted from 1) of the grid point named
// by `point`. Distinct inputs give unrelated seeds; for a fixed base and
// point, distinct replicates give distinct seeds.
std::uint64_t DeriveSeed(std::uint64_t base, std::string_view point, std::uint64_t replicate);

}  // namespace vestrel
