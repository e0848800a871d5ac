#pragma once
// What acts on a cell, derived once from a run's parameters. The literal
// ring scan and the kernel both work from it, and it keys the kernel's
// stored results.

#include "model/distance_law.h"
#include "model/internal/insides.h"
#include "model/params.h"

namespace vestrel {

// The rings that can hold an agent: on a bounded lattice none lies farther
// than width + height - 2 away, so rings past that add nothing.
inline int ReachableRings(int rings, int width, int height, bool bounded) {
  return bounded && rings > width + height - 2 ? width + height - 2 : rings;
}

struct Neighbourhood {
  int opinionCount = 2;
  int rings = 1;  // agents act up to this distance: rings 1..rings, or a Euclidean radius
  DistanceLaw law = DistanceLaw::Power(0);
  bool bounded = false;
  bool selfActs = true;
  bool accumulative = true;           // false: each sum divided by the square root of its contributors
  Metric metric = Metric::Manhattan;  // the nearest neighbours are the same four in either
  // Whether agents act with their own strengths (state.Strengths) rather than all alike.
  bool strengths = false;
  int fieldOpinion = 1;
  double field = 0.0;  // added to the influence of fieldOpinion on every agent

  static Neighbourhood Of(const ModelParams& p) {
    return {p.opinionCount,
            ActingRingCount(p),
            ActingLaw(p),
            p.bounded,
            p.selfActs,
            p.accumulative,
            p.distance.IsNearest() ? Metric::Manhattan : p.metric,
            p.strengths != StrengthKind::Equal,
            p.fieldOpinion,
            p.field};
  }
  // Adds the field to influence[1..opinionCount], the last term of every sum.
  void AddField(double* influence) const {
    if (field > 0.0) influence[fieldOpinion] += field;
  }

  bool operator==(const Neighbourhood&) const = default;
};

}  // namespace vestrel
