/*
 * Keeps two strength tables per opinion beside the ring counts and turns them into one cell's
 * influences and tallies. Rebuild fills both from a lattice, Set moves one changed cell's
 * strengths between opinions, and Sums reads them back. Set and Sums index the tables directly, so
 * they need a Rebuild that left Counting() true. The strengths are held by pointer: they must
 * outlive that use and keep their values, or Set would take away other amounts than Rebuild added.
 */
#include "model/internal/strength_sums.h"

#include <cmath>

namespace vestrel {

void StrengthSums::Clear() {
  counts_.Clear();
  tables_.clear();
}

void StrengthSums::Rebuild(const LatticeGrid& lattice, const AgentStrengths& strengths,
                           const Neighbourhood& neighbourhood, const std::function<void()>& poll) {
  Clear();
  width_ = lattice.Width();
  height_ = lattice.Height();
  neighbourhood_ = neighbourhood;
  strengths_ = &strengths;
  const int rings = neighbourhood.rings;
  // With 3 rings a bounded lattice needs both sides at least 7. Returning here, after Clear,
  // leaves no tables.
  if (neighbourhood.bounded && 2 * rings + 1 > std::min(width_, height_)) return;
  if (std::int64_t{width_} * height_ > kLargestSummed) return;
  try {
    PartsInTurn inTurn(poll);
    counts_.Rebuild(lattice, neighbourhood.opinionCount, rings, neighbourhood.bounded, inTurn);
    if (!counts_.Counting()) return;
    tables_.reserve(2 * static_cast<std::size_t>(neighbourhood.opinionCount));
    for (Opinion k = 1; k <= neighbourhood.opinionCount; ++k)
      for (bool supporting : {false, true}) {
        // Appended persuasiveness first, then supportiveness, opinion by opinion, which is the
        // order TableOf indexes: opinion 2 has tables 2 and 3.
        Table& table = tables_.emplace_back(width_, height_, rings);
        const std::vector<std::uint64_t>& of = supporting ? strengths.supportiveness : strengths.persuasiveness;
        // The lattice's column or row at padded position p of a side, as
        // the ring counts find it.
        const auto along = [&](int p, int side) {
          // With 2 rings and a side of 10, position 2 gives i = 0: column 10 on a torus, none (0)
          // when bounded.
          const int i = p - rings;
          if (neighbourhood.bounded) return i >= 1 && i <= side ? i : 0;
          return i < 1 ? i + side : i > side ? i - side : i;
        };
        table.Rebuild(
            [&](int px, int py) {
              const int x = along(px, width_), y = along(py, height_);
              if (x == 0 || y == 0 || lattice[x][y] != k) return std::uint64_t{0};
              return of[static_cast<std::size_t>(lattice.IndexOf(x, y) - 1)];
            },
            inTurn);
      }
  } catch (...) {
    Clear();  // part-filled sums must not be patched later
    throw;
  }
}

void StrengthSums::Set(int x, int y, Opinion old, Opinion opinion) {
  counts_.Set(x, y, old, opinion);
  const auto s = static_cast<std::size_t>((y - 1) * width_ + x - 1);
  const std::uint64_t persuasiveness = strengths_->persuasiveness[s], supportiveness = strengths_->supportiveness[s];
  const auto patch = [&](Table& table, std::uint64_t delta) {
    const int pad = neighbourhood_.rings;
    if (neighbourhood_.bounded) return table.Patch(x + pad, y + pad, delta);
    // Every image of the cell that the padding holds.
    for (int wx = x - width_; wx <= x + width_; wx += width_)
      for (int wy = y - height_; wy <= y + height_; wy += height_) {
        // On a torus 10 wide with 2 rings, column 1 has candidates px = -7, 3 and 13. The negative
        // one falls outside the table; 13 is where Rebuild's wrapping also reads column 1.
        const int px = wx + pad, py = wy + pad;
        if (px >= 1 && px < table.SpanX() - 1 && py >= 1 && py < table.SpanY() - 1) table.Patch(px, py, delta);
      }
  };
  // Taken away modulo the word: the sums never go below what is left.
  patch(tables_[TableOf(old, false)], std::uint64_t{0} - persuasiveness);
  patch(tables_[TableOf(old, true)], std::uint64_t{0} - supportiveness);
  patch(tables_[TableOf(opinion, false)], persuasiveness);
  patch(tables_[TableOf(opinion, true)], supportiveness);
}

void StrengthSums::Sums(int x, int y, Opinion own, const RingWeights& weights, std::uint64_t* rings, double* influence,
                        std::int32_t* tally) const {
  const int n = neighbourhood_.opinionCount, ringCount = neighbourhood_.rings;
  for (int k = 1; k <= n; ++k) {
    influence[k] = 0.0;
    tally[k] = 0;
  }
  if (neighbourhood_.selfActs) {
    const auto s = static_cast<std::size_t>((y - 1) * width_ + x - 1);
    influence[own] += static_cast<double>(strengths_->supportiveness[s]) * kStrengthUnit * weights.Self();
    tally[own] += 1;
  }
  counts_.Visit([&](const auto& counts) {
    using Counts = std::decay_t<decltype(counts)>;
    const int X = x + counts.PadX(), Y = y + counts.PadY();
    // Slots 1 to ringCount are written, so slot 0 stays unused. Each word packs the counts of all
    // opinions, which CountIn separates.
    for (int d = 1; d <= ringCount; ++d) rings[d] = counts.Ring(X, Y, d);
    for (int k = 1; k <= n; ++k)
      for (int d = 1; d <= ringCount; ++d) tally[k] += Counts::CountIn(static_cast<typename Counts::Word>(rings[d]), k);
  });
  const int pad = ringCount;
  // Goes from the nearest ring outward, because floating-point addition depends on its order and
  // the result must equal the ring scan's.
  for (int d = 1; d <= ringCount; ++d) {
    const double weight = weights.Ring(d).Value();
    for (Opinion k = 1; k <= n; ++k) {
      // Holders of the cell's own opinion act by supportiveness, the others by persuasiveness.
      const std::uint64_t sum = tables_[TableOf(k, k == own)].Ring(x + pad, y + pad, d);
      if (sum > 0) influence[k] += static_cast<double>(sum) * kStrengthUnit * weight;
    }
  }
  // Four agents summing to 6 give 6 / 2 = 3. An opinion without agents is skipped, as 0 / 0 would
  // be NaN.
  if (!neighbourhood_.accumulative)
    for (int k = 1; k <= n; ++k)
      if (tally[k] > 0) influence[k] /= std::sqrt(static_cast<double>(tally[k]));
}

}  // namespace vestrel
