#include "model/internal/influence_kernel.h"

#include <algorithm>
#include <type_traits>

#include "model/internal/early_leader.h"
#include "model/internal/ring_sums.h"

namespace vestrel {

static_assert(kCountedOpinions <= kMaskOpinions, "a stored result keeps its leaders as a mask");

namespace {

// Differences of more cells than this are cheaper to rebuild than to patch.
constexpr int kMaxPatchedCells = 48;

}  // namespace

void InfluenceKernel::Track(const LatticeGrid& source, const Neighbourhood& neighbourhood,
                            const std::function<void()>& poll) {
  Neighbourhood wanted = neighbourhood;
  wanted.rings = ReachableRings(wanted.rings, source.Width(), source.Height(), wanted.bounded);
  const bool sameResults = wanted == neighbourhood_;
  const bool sameShape = Tracking() && !nearest_ && wanted.bounded == neighbourhood_.bounded &&
                         wanted.opinionCount == neighbourhood_.opinionCount && wanted.rings == neighbourhood_.rings &&
                         source.Width() == mirror_.Width() && source.Height() == mirror_.Height();
  neighbourhood_ = wanted;
  if (!sameResults) {
    weights_ = RingWeights(wanted);
    ringWords_.assign(std::max(wanted.rings, 1) + 1, 0);
  }
  // The ring scan serves when asked to, more opinions than the lanes hold,
  // and weights the sums cannot take.
  if (ringScanOnly_ || wanted.opinionCount > kCountedOpinions || !weights_.AllNormal()) {
    nearest_ = false;
    counts_.Clear();
    return;
  }
  if (wanted.rings <= 1 && source.CellCount() > 0) {
    framed_.Copy(source, wanted.bounded);
    if (!nearest_ || !sameResults) nearestTable_.Tabulate(wanted, weights_);
    nearest_ = true;
    return;
  }
  nearest_ = false;
  if (sameShape) {
    int differing = 0;
    for (int x = 1; x <= source.Width() && differing <= kMaxPatchedCells; ++x)
      for (int y = 1; y <= source.Height(); ++y) differing += source[x][y] != mirror_[x][y];
    if (differing <= kMaxPatchedCells) {
      if (!sameResults) results_.Drop();
      for (int x = 1; x <= source.Width(); ++x)
        for (int y = 1; y <= source.Height(); ++y) Set(x, y, source[x][y]);
      return;
    }
  }
  // Not tracking until the counts are whole: a poll may end their building.
  counts_.Clear();
  mirror_ = source;
  framed_.Copy(source, wanted.bounded);
  if (source.CellCount() == 0) return;  // nothing to count before the first lattice
  // Room for the results now, so that the first round does not wait for it.
  results_.Shape(source.Width(), source.Height(), wanted.bounded, poll);
  counts_.Rebuild(mirror_, wanted.opinionCount, wanted.rings, wanted.bounded, poll);
}

void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  if (nearest_) return framed_.Set(x, y, opinion);
  if (!counts_.Counting()) return;  // nothing mirrored: the ring scan serves
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  framed_.Set(x, y, opinion);
  counts_.Set(x, y, old, opinion);
  results_.Changed(x, y);
}

void InfluenceKernel::Compute(int x, int y, double* influence, std::int32_t* tally) {
  if (nearest_) return nearestTable_.Sums(framed_.At(x, y), framed_.Neighbours(x, y), influence, tally);
  counts_.Visit([&](const auto& counts) { SumRings(counts, x, y, 0, ringWords_.data(), influence, tally); });
}

template <class Counts>
void InfluenceKernel::SumRings(const Counts& counts, int x, int y, int ringsRead, std::uint64_t* rings,
                               double* influence, std::int32_t* tally) const {
  const int X = x + counts.PadX(), Y = y + counts.PadY();
  for (int d = ringsRead + 1; d <= neighbourhood_.rings; ++d) rings[d] = counts.Ring(X, Y, d);
  ExactSums<Counts>(neighbourhood_, weights_, mirror_[x][y], rings, influence, tally);
}

const StoredResults::Record& InfluenceKernel::CurrentRecord(int x, int y, RingScratch& scratch) {
  StoredResults::Record& record = results_.At(x, y);
  // A leader settled early is found again faster than it is checked
  // against more than a few changes.
  const int worthChecking = record.complete ? StoredResults::kLogSize : kEarlyChecks;
  if (results_.Unchanged(record, x, y, worthChecking)) {
    results_.Stamp(record);
    return record;
  }
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  LeaderMask early = 0;
  int ringsRead = 0;
  counts_.Visit([&](const auto& counts) {
    using Counts = std::decay_t<decltype(counts)>;
    using Word = typename Counts::Word;
    std::uint64_t* rings = scratch.data();
    if (neighbourhood_.accumulative) {
      const auto readRing = [&](int d) {
        // Ring 1 from the framed copy: four bytes close together, where the
        // counts take eight lookups in two larger tables.
        Word word = 0;
        if (d == 1)
          for (const Opinion o : framed_.Neighbours(x, y)) word = static_cast<Word>(word + Counts::LaneOf(o));
        else
          word = counts.Ring(x + counts.PadX(), y + counts.PadY(), d);
        rings[d] = word;
        return word;
      };
      early = EarlyLeader<Counts>(neighbourhood_, weights_, framed_.At(x, y), readRing, ringsRead);
      if (early != 0) return;
    }
    SumRings(counts, x, y, ringsRead, rings, influence, tally);
  });
  results_.Stamp(record);
  record.complete = early == 0;
  record.leaders = record.complete ? Leaders(influence, neighbourhood_.opinionCount) : early;
  record.rings = record.complete ? neighbourhood_.rings : ringsRead;
  return record;
}

}  // namespace vestrel
