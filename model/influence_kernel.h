#pragma once
// The fast influence kernel. It mirrors the lattice the influences are read
// from and keeps per-opinion prefix counts along its diagonals
// (diagonal_counts.h), so the agents of every opinion on a Manhattan ring
// take eight lookups. Each ring's weight is then added as many times as the
// ring holds agents with the exact shortcut of exact_sum.h, so results equal
// the literal ring scan bit for bit.
//
// A cell whose neighbourhood has not changed since it was last computed gets
// its stored result back.

#include <array>
#include <cstdint>
#include <variant>

#include "model/diagonal_counts.h"
#include "model/exact_sum.h"
#include "model/lattice.h"

namespace vestrel {

// Everything besides the lattice that an influence depends on.
struct InfluenceParams {
  int opinionCount = 2;
  int rings = 1;       // rings that act: 1..rings
  int exponent = 0;    // weight 1 / D^exponent
  bool edge = false;   // bounded lattice
  bool removeSelf = false;
  bool summation = true;  // accumulative; false: divide by sqrt(contributors)

  bool operator==(const InfluenceParams&) const = default;
};

class InfluenceKernel {
 public:
  // Makes the mirror equal to `source`, whose opinions are 1..opinionCount,
  // on a bounded lattice when `edge`.
  void Track(const LatticeGrid& source, bool edge, int opinionCount);
  // Tells the mirror that source cell (x, y) now holds `opinion`.
  void Set(int x, int y, Opinion opinion);
  // Writes influence[1..opinionCount] and tally[1..opinionCount] for cell
  // (x, y), exactly as the ring scan would from a zeroed influence table.
  void Compute(const InfluenceParams& params, int x, int y, double* influence, std::int32_t* tally);

 private:
  static constexpr int kLogSize = 64;  // recent changes remembered for the cache

  struct CachedResult {
    std::uint32_t epoch = 0;
    std::uint64_t computedAt = 0;  // changes_ when computed
    std::array<double, kMaxOpinions + 1> influence{};
    std::array<std::int32_t, kMaxOpinions + 1> tally{};
  };

  void Rebuild(int opinionCount);
  bool NeighbourhoodUnchanged(int x, int y, int rings, std::uint64_t since) const {
    return since == changes_ || NoChangeWithin(x, y, rings, since);
  }
  bool NoChangeWithin(int x, int y, int rings, std::uint64_t since) const;
  template <typename Word>
  void Calculate(const DiagonalCounts<Word>& counts, const InfluenceParams& params, int x, int y, double* influence,
                 std::int32_t* tally);
  void UseWeightsFor(int exponent);

  bool built_ = false;
  bool edge_ = false;
  int opinionCount_ = 0;
  LatticeGrid mirror_{};
  // The narrowest counts that hold every opinion of the lattice.
  std::variant<DiagonalCounts<std::uint16_t>, DiagonalCounts<std::uint32_t>, DiagonalCounts<std::uint64_t>> counts_;

  std::uint64_t changes_ = 0;  // changes seen since construction
  std::array<std::uint16_t, kLogSize> changeLog_{};  // cell index of change n at n % kLogSize
  std::uint32_t epoch_ = 1;    // bumped to drop every cached result
  InfluenceParams cachedFor_{};
  std::array<CachedResult, kCellCount + 1> cache_{};

  int weightsExponent_ = -1;
  double selfWeight_ = 0.0;
  std::array<SplitDouble, kMaxRadius + 1> ringWeight_{};  // index d: 1 / d^exponent
  StepTable<kMaxRadius + 1> ringSteps_;
};

}  // namespace vestrel
