#pragma once
// The fast kernel's counts for the Euclidean metric: a framed copy of the
// lattice holding each agent's opinion as a lane word, and every shell of
// the disk (euclidean_disk.h) as the frame's offsets, so that the agents of
// each opinion on shell i around a cell are the sum of its offsets' words.
// The sums then add each shell's weight as many times as the shell holds
// agents (ring_sums.h), exactly as the literal ring scan adds them shell by
// shell, and a heat bath or a leader is mostly settled from the inner
// shells (early_heat_bath.h, early_leader.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/internal/diagonal_counts.h"
#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/neighbourhood.h"
#include "model/internal/ring_weights.h"
#include "model/lattice.h"

namespace vestrel {

class EuclideanShells {
 public:
  // The lanes of a word: 16 bits for each of 4 opinions, as the widest
  // Manhattan counts.
  using Lanes = DiagonalCounts<std::uint64_t, 16>;
  using Word = Lanes::Word;

  // Frames `lattice`, whose opinions are 1..neighbourhood.opinionCount, at
  // most Lanes::kOpinions, and lays out the disk of `neighbourhood`. Counts
  // nothing when a shell's weight is no positive normal double (the exact
  // sums cannot take it) or no shell holds a position.
  void Rebuild(const LatticeGrid& lattice, const Neighbourhood& neighbourhood);
  void Clear() { shellCount_ = 0; }
  bool Counting() const { return shellCount_ > 0; }
  int ShellCount() const { return shellCount_; }

  // Cell (x, y) of the framed lattice changed from `old` to `opinion`.
  void Set(int x, int y, Opinion old, Opinion opinion);

  // Influences and tallies of every opinion on cell (x, y) of opinion
  // `own`, as the ring scan writes them; `rings` is work space of
  // ShellCount() + 1 words.
  void Sums(int x, int y, Opinion own, std::uint64_t* rings, double* influence, std::int32_t* tally) const;
  // The heat bath's pick for cell (x, y) at `temperature` with the draw u.
  Opinion HeatBathAt(int x, int y, Opinion own, double temperature, double u, std::uint64_t* rings) const;
  // The leading opinions of cell (x, y).
  LeaderMask LeadersAt(int x, int y, Opinion own, std::uint64_t* rings) const;

 private:
  // The agents of each opinion on shell i around (x, y), in lanes.
  Word Shell(int x, int y, int i) const {
    const Word* at = frame_.data() + Cell(x, y);
    Word word = 0;
    for (int k = shellStart_[static_cast<std::size_t>(i) - 1]; k < shellStart_[static_cast<std::size_t>(i)]; ++k)
      word += at[offsets_[static_cast<std::size_t>(k)]];
    return word;
  }
  std::ptrdiff_t Cell(int x, int y) const {
    return static_cast<std::ptrdiff_t>(y - 1 + padY_) * stride_ + (x - 1 + padX_);
  }
  // The neighbourhood as the sums take it around (x, y): its shells as
  // rings, cut after the last that holds an agent of a bounded lattice
  // (whose far shells around a cell away from the corners hold none).
  Neighbourhood SumsAround(int x, int y) const {
    Neighbourhood sums = sums_;
    if (bounded_) sums.rings = lastShell_[static_cast<std::size_t>((y - 1) * width_ + (x - 1))];
    return sums;
  }
  // Reads shells ringsRead + 1 on around (x, y) into rings and sums them all.
  void SumShells(const Neighbourhood& sums, int x, int y, Opinion own, int ringsRead, std::uint64_t* rings,
                 double* influence, std::int32_t* tally) const;

  Neighbourhood sums_;  // the neighbourhood with its shells as rings, as the sums take it
  RingWeights weights_;
  int shellCount_ = 0;
  int width_ = 0, height_ = 0, padX_ = 0, padY_ = 0;
  std::ptrdiff_t stride_ = 0;
  bool bounded_ = false;
  std::vector<Word> frame_;              // the lattice in lanes, with its images on a torus, zero off a bounded one
  std::vector<std::ptrdiff_t> offsets_;  // every shell's offsets in the frame, shell by shell
  std::vector<int> shellStart_;          // shell i's offsets from shellStart_[i - 1] to shellStart_[i]
  std::vector<int> lastShell_;           // on a bounded lattice, each cell's last shell that holds an agent
};

}  // namespace vestrel
