#include "model/internal/influence_kernel.h"

#include <algorithm>
#include <cmath>


namespace vestrel {
namespace {

// Differences of more cells than this are cheaper to rebuild than to patch.
constexpr int kMaxPatchedCells = 48;

// Rings up to this many hold too few agents for the outer rings' steps to
// wrap a 64-bit sum: 2 * 31 * 32 agents, each step at most 2^53.
constexpr int kUncheckedRings = 31;

}  // namespace

void InfluenceKernel::Track(const LatticeGrid& source, const Neighbourhood& neighbourhood) {
  Neighbourhood wanted = neighbourhood;
  // On a bounded lattice no agent lies farther than width + height - 2 away.
  if (wanted.bounded) wanted.rings = std::min(wanted.rings, source.Width() + source.Height() - 2);
  const bool sameResults = wanted == neighbourhood_;
  const bool sameShape = Tracking() && !nearest_ && wanted.bounded == neighbourhood_.bounded &&
                         wanted.opinionCount == neighbourhood_.opinionCount && wanted.rings == neighbourhood_.rings &&
                         source.Width() == mirror_.Width() && source.Height() == mirror_.Height();
  neighbourhood_ = wanted;
  if (!sameResults) {
    weights_ = RingWeights(wanted);
    ringWords_.assign(std::max(wanted.rings, 1) + 1, 0);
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
  mirror_ = source;
  framed_.Copy(source, wanted.bounded);
  if (source.CellCount() == 0) {  // nothing to count before the first lattice
    counts_.Clear();
    return;
  }
  // Room for the results now, so that the first round does not wait for it.
  results_.Shape(source.Width(), source.Height(), wanted.bounded);
  counts_.Rebuild(mirror_, wanted.opinionCount, wanted.rings, wanted.bounded);
}

void InfluenceKernel::Set(int x, int y, Opinion opinion) {
  if (nearest_) return framed_.Set(x, y, opinion);
  const Opinion old = mirror_[x][y];
  if (old == opinion) return;
  mirror_[x][y] = opinion;
  framed_.Set(x, y, opinion);
  counts_.Set(x, y, old, opinion);
  results_.Changed(x, y);
}

void InfluenceKernel::Compute(int x, int y, double* influence, std::int32_t* tally) {
  if (nearest_) return nearestTable_.Sums(framed_.At(x, y), framed_.Neighbours(x, y), influence, tally);
  const StoredResults::Record& record = CurrentRecord(x, y, true);
  std::copy_n(record.influence, neighbourhood_.opinionCount, influence + 1);
  std::copy_n(record.tally, neighbourhood_.opinionCount, tally + 1);
}

const StoredResults::Record& InfluenceKernel::CurrentRecord(int x, int y, bool needSums) {
  StoredResults::Record& record = results_.At(x, y);
  // A leader settled early is found again faster than it is checked
  // against more than a few changes.
  const int worthChecking = record.hasSums ? StoredResults::kLogSize : kEarlyChecks;
  if ((!needSums || record.hasSums) && results_.Unchanged(record, x, y, worthChecking)) {
    results_.Stamp(record);
    return record;
  }
  double influence[kMaxOpinions + 1];
  std::int32_t tally[kMaxOpinions + 1];
  LeaderMask early = 0;
  int ringsRead = 0;
  counts_.Visit([&](const auto& counts) {
    if (!needSums && neighbourhood_.accumulative) early = EarlyLeader(counts, x, y, ringsRead);
    if (early == 0) Calculate(counts, x, y, ringsRead, influence, tally);
  });
  results_.Stamp(record);
  if (early != 0) {
    record.leaders = early;
    record.rings = ringsRead;
    record.hasSums = false;
    return record;
  }
  const int n = neighbourhood_.opinionCount;
  record.leaders = Leaders(influence, n);
  record.rings = neighbourhood_.rings;
  record.hasSums = true;
  std::copy_n(influence + 1, n, record.influence);
  std::copy_n(tally + 1, n, record.tally);
  return record;
}

template <typename Counts>
LeaderMask InfluenceKernel::EarlyLeader(const Counts& counts, int x, int y, int& ringsRead) {
  using Word = typename Counts::Word;
  const Neighbourhood& params = neighbourhood_;
  const int n = params.opinionCount;
  const int X = x + counts.Pad(), Y = y + counts.Pad();
  std::uint64_t* rings = ringWords_.data();
  double sum[kMaxOpinions + 1] = {};
  const double self = weights_.Self();
  sum[framed_.At(x, y)] = self;
  const double all = weights_.Reach(params.rings);
  // These sums are added in another order than the exact ones; both stay
  // within a few thousand roundings of the true sums, far inside this.
  const double slack = (self + all) * 0x1p-30;
  for (int d = 1; d <= params.rings; ++d) {
    // Ring 1 from the framed copy: four bytes close together, where the
    // counts take eight lookups in two larger tables.
    Word word = 0;
    if (d == 1)
      for (const Opinion o : framed_.Neighbours(x, y)) word = static_cast<Word>(word + Counts::LaneOf(o));
    else
      word = counts.Ring(X, Y, d);
    rings[d] = word;
    ringsRead = d;
    const double weight = weights_.Ring(d).Value();
    for (int k = 1; k <= n; ++k) sum[k] += Counts::CountIn(word, k) * weight;
    const double rest = all - weights_.Reach(d) + slack;  // the most any opinion can still gain
    if (self + weights_.Reach(d) <= rest) continue;       // no lead can be larger yet
    int best = 1;
    double top = sum[1], next = 0.0;
    for (int k = 2; k <= n; ++k) {
      if (sum[k] > top) {
        next = top;
        top = sum[k];
        best = k;
      } else if (sum[k] > next) {
        next = sum[k];
      }
    }
    if (top - next > rest) return static_cast<LeaderMask>(1u << (best - 1));
  }
  return 0;
}

template <typename Counts>
void InfluenceKernel::Calculate(const Counts& counts, int x, int y, int ringsRead, double* influence,
                                std::int32_t* tally) {
  const Neighbourhood& params = neighbourhood_;
  using Word = typename Counts::Word;
  constexpr int kOpinions = std::min(Counts::kOpinions, kMaxOpinions);
  std::uint64_t* rings = ringWords_.data();
  const int X = x + counts.Pad(), Y = y + counts.Pad();
  for (int d = ringsRead + 1; d <= params.rings; ++d) rings[d] = counts.Ring(X, Y, d);
  const auto countIn = [&](int d, int k) { return Counts::CountIn(static_cast<Word>(rings[d]), k); };

  const Opinion own = mirror_[x][y];
  const bool self = params.selfActs;
#if defined(__GNUC__)
#pragma GCC unroll 8
#endif
  for (int k = 1; k <= kOpinions; ++k) {
    // Ring 1 weighs 1.0 at every exponent; its few additions are done as they
    // stand, which carries small sums through the binades they cross first.
    double start = self && own == k ? weights_.Self() : 0.0;
    int count = self && own == k ? 1 : 0;
    const int inRingOne = params.rings >= 1 ? countIn(1, k) : 0;
    for (int i = 0; i < inRingOne; ++i) start += weights_.Ring(1).Value();
    count += inRingOne;

    // The outer rings in one go: if the sum ends in the binade it started in,
    // it stayed there throughout and every step was exact. The total cannot
    // wrap within kUncheckedRings; wider neighbourhoods go ring by ring.
    SplitDouble sum = SplitDouble::Of(start);
    const std::uint64_t* steps = weights_.Steps().RowFor(sum);
    std::uint64_t mantissa = params.rings <= kUncheckedRings ? sum.mantissa : ~std::uint64_t{0};
    if (params.rings <= kUncheckedRings)
      for (int d = 2; d <= params.rings; ++d) {
        const int c = countIn(d, k);
        count += c;
        mantissa += static_cast<std::uint64_t>(c) * steps[d];
      }
    else
      for (int d = 2; d <= params.rings; ++d) count += countIn(d, k);
    if (mantissa <= SplitDouble::kMaxMantissa) {
      sum.mantissa = mantissa;
    } else {  // the sum crosses a binade, a step depends on it, or many rings: ring by ring
      for (int d = 2; d <= params.rings; ++d) {
        const auto c = static_cast<std::uint64_t>(countIn(d, k));
        if (c == 0) continue;
        const std::uint64_t room = SplitDouble::kMaxMantissa - sum.mantissa;
        // A step is at most 2^53, so below 2^10 agents the product cannot wrap.
        if (c < 1024 ? c * steps[d] <= room : steps[d] <= room / c) {
          sum.mantissa += c * steps[d];
        } else {
          AddRepeated(sum, weights_.Ring(d), static_cast<int>(c));
          steps = weights_.Steps().RowFor(sum);
        }
      }
    }
    if (k > params.opinionCount) continue;
    tally[k] = count;
    influence[k] = sum.Value();
    if (!params.accumulative && count > 0) influence[k] /= std::sqrt(static_cast<double>(count));
  }
}

}  // namespace vestrel
