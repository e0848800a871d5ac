#pragma once
// The positions a Euclidean neighbourhood of radius R visits around a cell,
// in the literal ring scan's order: shells of increasing dx^2 + dy^2, and
// within a shell by increasing dx, then increasing dy. Every position of a
// shell weighs the same, so the order within a shell leaves every sum's
// bits as they are; the order of the shells fixes them.

#include <cstdint>
#include <vector>

#include "model/distance_law.h"
#include "model/internal/insides.h"
#include "model/internal/neighbourhood.h"

namespace vestrel {

class EuclideanDisk {
 public:
  struct Offset {
    int dx, dy;
  };
  // The offsets [begin, end) at the distance sqrt(squared), and their weight.
  struct Shell {
    std::int64_t squared;
    double weight;
    int begin, end;
  };

  // The offsets with 0 < dx^2 + dy^2 <= radius^2 in `law`'s weights, of
  // those with dx in lowX..highX and dy in lowY..highY: the offsets that can
  // name an agent at all.
  EuclideanDisk(int radius, const DistanceLaw& law, int lowX, int highX, int lowY, int highY);

  const std::vector<Offset>& Offsets() const { return offsets_; }
  const std::vector<Shell>& Shells() const { return shells_; }

 private:
  std::vector<Offset> offsets_;
  std::vector<Shell> shells_;
};

// The disk of `neighbourhood` on a width x height lattice: on a bounded
// lattice every offset to another cell, on a torus each agent's nearest
// image (dx in (-width/2, width/2], dy likewise). Built once for the last
// neighbourhood and lattice shape a thread asked for, so that the scan
// itself only adds.
const EuclideanDisk& DiskFor(const Neighbourhood& neighbourhood, int width, int height);

}  // namespace vestrel
