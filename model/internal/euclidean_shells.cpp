/*
 * Counts the opinions around a cell by adding lane words from a padded copy of the lattice, one
 * shell of equal distance at a time, and turns the counts into influences, a heat bath's pick or
 * the leaders. Rebuild lays out the frame, the flat offsets and the shell weights that the queries
 * share, so it comes first, and again when the lattice's shape or the neighbourhood changes. Set
 * then keeps the frame in step with single cell changes. Queries write shell counts only into the
 * caller's `rings`, so those an early decision has read are not counted twice.
 */
#include "model/internal/euclidean_shells.h"

#include <algorithm>

#include "model/internal/early_heat_bath.h"
#include "model/internal/early_leader.h"
#include "model/internal/euclidean_disk.h"
#include "model/internal/heat_bath.h"
#include "model/internal/ring_sums.h"

namespace vestrel {

void EuclideanShells::Rebuild(const LatticeGrid& lattice, const Neighbourhood& neighbourhood) {
  width_ = lattice.Width();
  height_ = lattice.Height();
  bounded_ = neighbourhood.bounded;
  const EuclideanDisk& disk = DiskFor(neighbourhood, width_, height_);
  // Room for the farthest offsets: to the far side of a bounded lattice,
  // half way round a torus, within the radius.
  const int radius = neighbourhood.rings;
  padX_ = std::min(radius, bounded_ ? width_ - 1 : width_ / 2);
  padY_ = std::min(radius, bounded_ ? height_ - 1 : height_ / 2);
  stride_ = width_ + 2 * padX_;
  // A zero word adds to no lane, so Shell can sum offsets that fall off a bounded lattice without
  // testing for the edge.
  frame_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * padY_), 0);
  for (int fy = 0; fy < height_ + 2 * padY_; ++fy)
    for (int fx = 0; fx < stride_; ++fx) {
      int x = fx - padX_ + 1, y = fy - padY_ + 1;
      if (!bounded_) {
        // The pad is at most half a side, so adding the width once keeps the remainder's operand
        // from going negative: with width 5 and pad 2, fx = 0 gives x = -1, which wraps to column
        // 4.
        x = (x - 1 + width_) % width_ + 1;
        y = (y - 1 + height_) % height_ + 1;
      } else if (x < 1 || x > width_ || y < 1 || y > height_) {
        continue;
      }
      frame_[static_cast<std::size_t>(fy * stride_ + fx)] = Lanes::LaneOf(lattice[x][y]);
    }

  offsets_.clear();
  shellStart_.assign(1, 0);
  // Slot 0 is filler, so that weights and positions are indexed by shell number from 1, as rings
  // are.
  std::vector<double> weights{0.0};
  std::vector<int> positions{0};
  for (const EuclideanDisk::Shell& shell : disk.Shells()) {
    for (int i = shell.begin; i < shell.end; ++i) {
      const EuclideanDisk::Offset o = disk.Offsets()[static_cast<std::size_t>(i)];
      offsets_.push_back(static_cast<std::ptrdiff_t>(o.dy) * stride_ + o.dx);
    }
    shellStart_.push_back(static_cast<int>(offsets_.size()));
    weights.push_back(shell.weight);
    positions.push_back(shell.end - shell.begin);
  }
  shellCount_ = static_cast<int>(disk.Shells().size());
  lastShell_.clear();
  if (bounded_)
    for (int y = 1; y <= height_; ++y)
      for (int x = 1; x <= width_; ++x) {
        // The farthest agent from (x, y) is in a corner.
        const std::int64_t dx = std::max(x - 1, width_ - x), dy = std::max(y - 1, height_ - y);
        // The shells rise in squared distance, so the count of those not beyond the farthest
        // corner is also the number of the last useful shell. For cell (2, 3) of a 5 x 5 lattice
        // that corner is at 9 + 4 = 13; with radius 4 the shells 1, 2, 4, 5, 8, 9, 10, 13 give 8.
        const auto beyond = std::upper_bound(
            disk.Shells().begin(), disk.Shells().end(), dx * dx + dy * dy,
            [](std::int64_t squared, const EuclideanDisk::Shell& shell) { return squared < shell.squared; });
        lastShell_.push_back(static_cast<int>(beyond - disk.Shells().begin()));
      }
  sums_ = neighbourhood;
  sums_.rings = shellCount_;
  if (shellCount_ == 0) return;
  weights_ = RingWeights(neighbourhood.selfActs ? neighbourhood.law.SelfWeight() : 0.0, weights, positions);
  if (!weights_.AllNormal()) Clear();
}

void EuclideanShells::Set(int x, int y, Opinion old, Opinion opinion) {
  const Word delta = Lanes::LaneOf(opinion) - Lanes::LaneOf(old);  // modulo the word, as the lanes never go negative
  // Every image of the cell that the frame holds.
  const int reach = bounded_ ? 0 : 1;
  // One image to either side is enough, since no pad exceeds half a side. With width 5 and pad 2,
  // x = 1 lands on fx = -3, 2 and 7, of which the frame holds the last two.
  for (int a = -reach; a <= reach; ++a)
    for (int b = -reach; b <= reach; ++b) {
      const int fx = x + a * width_ - 1 + padX_, fy = y + b * height_ - 1 + padY_;
      if (fx >= 0 && fx < stride_ && fy >= 0 && fy < height_ + 2 * padY_)
        frame_[static_cast<std::size_t>(fy * stride_ + fx)] += delta;
    }
}

void EuclideanShells::SumShells(const Neighbourhood& sums, int x, int y, Opinion own, int ringsRead,
                                std::uint64_t* rings, double* influence, std::int32_t* tally) const {
  // Shells 1 to ringsRead must already be in `rings`; 0 reads them all.
  for (int i = ringsRead + 1; i <= sums.rings; ++i) rings[i] = Shell(x, y, i);
  ExactSums<Lanes>(sums, weights_, own, rings, influence, tally);
}

void EuclideanShells::Sums(int x, int y, Opinion own, std::uint64_t* rings, double* influence,
                           std::int32_t* tally) const {
  SumShells(SumsAround(x, y), x, y, own, 0, rings, influence, tally);
}

Opinion EuclideanShells::HeatBathAt(int x, int y, Opinion own, double temperature, double u,
                                    std::uint64_t* rings) const {
  const Neighbourhood sums = SumsAround(x, y);
  int ringsRead = 0;
  // Storing each word as it is read lets SumShells go on from ringsRead + 1 when the early pick
  // leaves the choice open.
  const auto read = [&](int i) { return rings[i] = Shell(x, y, i); };
  // The early bounds hold for plain sums only, where outer shells can but add; otherwise ringsRead
  // stays 0 and every shell is read below.
  if (sums.accumulative)
    if (const Opinion picked = EarlyHeatBathPick<Lanes>(sums, weights_, own, temperature, u, read, ringsRead))
      return picked;
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  SumShells(sums, x, y, own, ringsRead, rings, influence, tally);
  // The field goes in after the shells, as in the ring scan, because the order of additions fixes
  // the last bits; the early pick has added it to its own sums.
  sums.AddField(influence);
  return HeatBathPick(influence, sums.opinionCount, temperature, u);
}

LeaderMask EuclideanShells::LeadersAt(int x, int y, Opinion own, std::uint64_t* rings) const {
  const Neighbourhood sums = SumsAround(x, y);
  int ringsRead = 0;
  const auto read = [&](int i) { return rings[i] = Shell(x, y, i); };
  // A mask of 0 means undecided, which includes ties, so several leaders can come only from the
  // exact sums below.
  if (sums.accumulative)
    if (const LeaderMask early = EarlyLeader<Lanes>(sums, weights_, own, read, ringsRead)) return early;
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  SumShells(sums, x, y, own, ringsRead, rings, influence, tally);
  return Leaders(influence, sums.opinionCount);
}

}  // namespace vestrel
