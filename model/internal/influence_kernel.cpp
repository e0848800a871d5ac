/*
 * Answers how strongly each opinion presses on a cell, which opinions lead there and which one a
 * heat bath takes, from its own copy of the lattice. Track comes first: it picks one way of
 * working (nearest table, shells, strength sums, clipped rings or ring counts) or leaves the
 * kernel not tracking, and Set and the queries then branch on that choice. With ring counts, a
 * query may settle on the inner rings and otherwise reads on outwards; leaders are kept per cell
 * in results_, while sums and heat bath picks are worked out anew. A change to the source lattice
 * has to arrive through Set or another Track, or the answers describe the older lattice.
 */
#include "model/internal/influence_kernel.h"

#include <algorithm>
#include <type_traits>

#include "model/internal/early_heat_bath.h"
#include "model/internal/early_leader.h"
#include "model/internal/heat_bath.h"
#include "model/internal/lattice_copy.h"
#include "model/internal/opinion_table.h"
#include "model/internal/ring_sums.h"

namespace vestrel {

// Leaders sets bit k - 1 of an 8-bit mask for opinion k, so a ninth opinion's bit would be lost in
// the cast.
static_assert(kCountedOpinions <= kMaskOpinions, "a stored result keeps its leaders as a mask");

namespace {

// Differences of more cells than this are cheaper to rebuild than to patch.
constexpr int kMaxPatchedCells = 48;

}  // namespace

void InfluenceKernel::Track(const LatticeGrid& source, const Neighbourhood& neighbourhood,
                            const std::function<void()>& poll, const AgentStrengths* strengths, SharedParts* parts) {
  Neighbourhood wanted = neighbourhood;
  // Cut before the comparison below, so that two requests differing only in rings that can hold no
  // agent count as the same neighbourhood. On a bounded lattice of 5 by 4, for example, nothing
  // lies past ring 7.
  wanted.rings = ReachableRings(wanted.rings, source.Width(), source.Height(), wanted.bounded);
  const bool sameResults = wanted == neighbourhood_;
  // Read before nearest_ is reset. The nearest branch below leaves counts_ and mirror_ as they
  // were, so after it counts_ may still report counting for a lattice long since changed; such
  // counts must not be patched.
  const bool wasNearest = nearest_;
  // Compared with the old neighbourhood_, hence before it is overwritten. The counts depend on
  // these properties but not on the ring weights, so a change of weights alone still lets them be
  // patched.
  const bool sameShape = counts_.Counting() && !wasNearest && wanted.bounded == neighbourhood_.bounded &&
                         wanted.opinionCount == neighbourhood_.opinionCount && wanted.rings == neighbourhood_.rings &&
                         source.Width() == mirror_.Width() && source.Height() == mirror_.Height();
  neighbourhood_ = wanted;
  if (!sameResults) {
    weights_ = RingWeights(wanted);
    // Ring d is kept at index d and index 0 goes unused, hence the extra element; at least ring 1
    // has a place even when no ring acts.
    ringWords_.assign(std::max(wanted.rings, 1) + 1, 0);
  }
  // The ring scan serves when asked to, more opinions than the lanes hold,
  // agents of their own strengths, weights the sums cannot take (for the
  // Euclidean metric, the shells'), and Manhattan rings past a torus's
  // limit, where the counts would take an agent more than once (the shells
  // hold each agent's nearest image).
  const bool euclidean = wanted.metric == Metric::Euclidean;
  nearest_ = false;
  shells_.Clear();
  strengthSums_.Clear();
  clipped_.Clear();
  if (ringScanOnly_ || (wanted.strengths && (euclidean || !strengths))) {
    counts_.Clear();
    return;
  }
  if (wanted.opinionCount > kCountedOpinions || !(euclidean || weights_.AllNormal()) ||
      (!euclidean && !wanted.bounded && wanted.rings > LargestTorusRings(source.Width(), source.Height()))) {
    counts_.Clear();
    if (euclidean || wanted.strengths || source.CellCount() == 0) return;  // the ring scan serves
    mirror_ = source;
    clipped_.Prepare(wanted, source.Width(), source.Height());
    return;
  }
  if (wanted.strengths) {
    counts_.Clear();
    if (source.CellCount() == 0) return;
    mirror_ = source;
    strengthSums_.Rebuild(source, *strengths, wanted, poll);
    return;
  }
  if (euclidean) {
    counts_.Clear();
    if (source.CellCount() == 0) return;
    mirror_ = source;
    shells_.Rebuild(source, wanted);
    // Shells are indexed from 1 like rings but may outnumber them, so the scratch grows to hold
    // whichever are more.
    ringWords_.assign(std::max<std::size_t>(ringWords_.size(), static_cast<std::size_t>(shells_.ShellCount()) + 1), 0);
    return;
  }
  if (wanted.rings <= 1 && source.CellCount() > 0) {
    framed_.Copy(source, wanted.bounded);
    // The table follows from the neighbourhood and its weights, not from the lattice, so a
    // repeated Track with the same neighbourhood only copies the lattice.
    if (!wasNearest || !sameResults) nearestTable_.Tabulate(wanted, weights_);
    nearest_ = true;
    return;
  }
  if (sameShape) {
    int differing = 0;
    // The limit is tested once a column, so the count may overshoot: 40 differences followed by a
    // column with 20 more give 60, which still fails the test below.
    for (int x = 1; x <= source.Width() && differing <= kMaxPatchedCells; ++x)
      for (int y = 1; y <= source.Height(); ++y) differing += source[x][y] != mirror_[x][y];
    if (differing <= kMaxPatchedCells) {
      // The counts survive a change of weights, but leaders found under the old ones do not.
      if (!sameResults) results_.Drop();
      // Set returns at once where the mirror already agrees, so only the differing cells cost a
      // patch.
      for (int x = 1; x <= source.Width(); ++x)
        for (int y = 1; y <= source.Height(); ++y) Set(x, y, source[x][y]);
      return;
    }
  }
  PartsInTurn inTurn(poll);
  SharedParts& shared = parts != nullptr ? *parts : inTurn;
  // Not tracking until the counts are whole: a poll may end their building.
  try {
    CopyLattice(source, mirror_, shared);
    framed_.Copy(source, wanted.bounded, shared);
    if (source.CellCount() == 0) return counts_.Clear();  // nothing to count before the first lattice
    // Room for the results now, so that the first round does not wait for it.
    results_.Shape(source.Width(), source.Height(), wanted.bounded, poll);
  } catch (...) {
    // The mirror may be half overwritten by now, so the old counts no longer match it. The other
    // ways of working were cleared above, so this leaves Tracking() false.
    counts_.Clear();
    throw;
  }
  counts_.Rebuild(mirror_, wanted.opinionCount, wanted.rings, wanted.bounded, shared);
}

// The old opinion is read before the mirror is overwritten, because the shells, strength sums and
// counts are adjusted by the pair of old and new. An unchanged opinion returns early and so leaves
// stored results standing. Clipped rings read the mirror itself and need nothing more.
void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  if (nearest_) return framed_.Set(x, y, opinion);
  if (!Tracking()) return;  // nothing mirrored: the ring scan serves
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  if (shells_.Counting()) return shells_.Set(x, y, old, opinion);
  if (clipped_.Scanning()) return;
  if (strengthSums_.Counting()) return strengthSums_.Set(x, y, old, opinion);
  framed_.Set(x, y, opinion);
  counts_.Set(x, y, old, opinion);
  results_.Changed(x, y);
}

void InfluenceKernel::Compute(int x, int y, double* influence, std::int32_t* tally) {
  if (nearest_)
    nearestTable_.Sums(framed_.At(x, y), framed_.Neighbours(x, y), influence, tally);
  else if (shells_.Counting())
    shells_.Sums(x, y, mirror_[x][y], ringWords_.data(), influence, tally);
  else if (strengthSums_.Counting())
    strengthSums_.Sums(x, y, mirror_[x][y], weights_, ringWords_.data(), influence, tally);
  else if (clipped_.Scanning())
    clipped_.Sums(mirror_, x, y, influence, tally);
  else
    counts_.Visit([&](const auto& counts) { SumRings(counts, x, y, 0, ringWords_.data(), influence, tally); });
  neighbourhood_.AddField(influence);
}

Opinion InfluenceKernel::HeatBathAt(int x, int y, double temperature, double u) {
  const int n = neighbourhood_.opinionCount;
  // Clipped rings also serve runs of more than kCountedOpinions, which would overrun the fixed
  // arrays below, so the tables here are sized by the run.
  if (clipped_.Scanning()) {
    OpinionTable<double> sums(n);
    OpinionTable<std::int32_t> counted(n);
    Compute(x, y, sums.data(), counted.data());
    return HeatBathPick(sums.data(), n, temperature, u);
  }
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  if (nearest_) {
    nearestTable_.Sums(framed_.At(x, y), framed_.Neighbours(x, y), influence, tally);
    neighbourhood_.AddField(influence);
    return HeatBathPick(influence, n, temperature, u);
  }
  if (shells_.Counting()) return shells_.HeatBathAt(x, y, mirror_[x][y], temperature, u, ringWords_.data());
  if (strengthSums_.Counting()) {
    strengthSums_.Sums(x, y, mirror_[x][y], weights_, ringWords_.data(), influence, tally);
    neighbourhood_.AddField(influence);
    return HeatBathPick(influence, n, temperature, u);
  }
  // Opinions start at 1, so 0 means that the inner rings did not settle the pick.
  Opinion picked = 0;
  counts_.Visit([&](const auto& counts) {
    using Counts = std::decay_t<decltype(counts)>;
    std::uint64_t* rings = ringWords_.data();
    int ringsRead = 0;
    if (neighbourhood_.accumulative) {
      picked = EarlyHeatBathPick<Counts>(neighbourhood_, weights_, framed_.At(x, y), temperature, u,
                                         RingReader(counts, x, y, rings), ringsRead);
      // Leaves only the lambda; the pick is returned after Visit.
      if (picked != 0) return;
    }
    // The rings already read stay in the scratch and ringsRead says how many, so none is read
    // twice.
    SumRings(counts, x, y, ringsRead, rings, influence, tally);
    neighbourhood_.AddField(influence);
    picked = HeatBathPick(influence, n, temperature, u);
  });
  return picked;
}

LeaderMask InfluenceKernel::StrongLeadersAt(int x, int y, RingScratch& scratch) const {
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  strengthSums_.Sums(x, y, mirror_[x][y], weights_, scratch.data(), influence, tally);
  return Leaders(influence, neighbourhood_.opinionCount);
}

LeaderMask InfluenceKernel::ScannedLeadersAt(int x, int y) const {
  // Asked of runs of at most kMaskOpinions alone.
  double influence[kMaskOpinions + 1];
  std::int32_t tally[kMaskOpinions + 1];
  clipped_.Sums(mirror_, x, y, influence, tally);
  neighbourhood_.AddField(influence);
  return Leaders(influence, neighbourhood_.opinionCount);
}

template <class Counts>
void InfluenceKernel::SumRings(const Counts& counts, int x, int y, int ringsRead, std::uint64_t* rings,
                               double* influence, std::int32_t* tally) const {
  const int X = x + counts.PadX(), Y = y + counts.PadY();
  // With ringsRead = 2 and five rings acting, this reads rings 3 to 5; entries 1 and 2 must
  // already hold this cell's words, since the sums below run over all five.
  for (int d = ringsRead + 1; d <= neighbourhood_.rings; ++d) rings[d] = counts.Ring(X, Y, d);
  ExactSums<Counts>(neighbourhood_, weights_, mirror_[x][y], rings, influence, tally);
}

const StoredResults::Record& InfluenceKernel::CurrentRecord(int x, int y, RingScratch& scratch) {
  StoredResults::Record& record = results_.At(x, y);
  // A leader settled early is found again faster than it is checked
  // against more than a few changes.
  const int worthChecking = record.complete ? StoredResults::kLogSize : kEarlyChecks;
  // Stamping an unchanged result makes it fresh, so the next LeadersAt returns it without this
  // check until something changes.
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
    std::uint64_t* rings = scratch.data();
    if (neighbourhood_.accumulative) {
      early =
          EarlyLeader<Counts>(neighbourhood_, weights_, framed_.At(x, y), RingReader(counts, x, y, rings), ringsRead);
      if (early != 0) return;
    }
    SumRings(counts, x, y, ringsRead, rings, influence, tally);
  });
  results_.Stamp(record);
  // No early leader means SumRings has run, and only then does influence hold values to read. Sums
  // that are not accumulative skip the early attempt and so always end up complete.
  record.complete = early == 0;
  record.leaders = record.complete ? Leaders(influence, neighbourhood_.opinionCount) : early;
  // An early leader rests on the rings read so far: settled after ring 2 of 6, the record says 2,
  // while a complete one says 6.
  record.rings = record.complete ? neighbourhood_.rings : ringsRead;
  return record;
}

}  // namespace vestrel
