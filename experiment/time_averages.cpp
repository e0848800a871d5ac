/*
 * Gathers each round's counts into integer sums and divides only when an average is asked for. Add
 * sorts the counts first, so a share sum follows a rank, whichever opinion holds it in that round.
 */
#include "experiment/time_averages.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace vestrel {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// numerator / denominator, each rounded to a double once, then divided.
template <typename Numerator, typename Denominator>
double Ratio(Numerator numerator, Denominator denominator) {
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

}  // namespace

// sorted_ takes its size from rankSums_, which is declared earlier in the class and so is already
// built.
TimeAverages::TimeAverages(int opinions, std::int64_t agents)
    : agents_(agents), rankSums_(static_cast<std::size_t>(opinions), 0), sorted_(rankSums_.size()) {}

void TimeAverages::Add(std::span<const std::int32_t> population, std::int32_t clusters) {
  // population needs at least one entry more than there are opinions, since index 0 is skipped.
  std::copy_n(population.begin() + 1, sorted_.size(), sorted_.begin());
  // (Not std::ranges: the web page's standard library lacks it.)
  std::sort(sorted_.begin(), sorted_.end(), std::greater<>());
  for (std::size_t k = 0; k < sorted_.size(); ++k) rankSums_[k] += static_cast<std::uint64_t>(sorted_[k]);
  // Widened before multiplying: a count of 2^24 has the fourth power 2^96, far past 64 bits.
  const Wide largest = static_cast<Wide>(sorted_.front());
  squares_ += largest * largest;
  fourths_ += largest * largest * largest * largest;
  surviving_ +=
      static_cast<std::uint64_t>(std::count_if(sorted_.begin(), sorted_.end(), [](std::int32_t n) { return n > 0; }));
  clusters_ += static_cast<std::uint64_t>(clusters);
  ++rounds_;
}

double TimeAverages::M() const { return Share(1); }

double TimeAverages::M2() const {
  if (rounds_ == 0) return kNone;
  const Wide n = static_cast<Wide>(agents_);
  return Ratio(squares_, static_cast<Wide>(rounds_) * n * n);
}

double TimeAverages::M4() const {
  if (rounds_ == 0) return kNone;
  const Wide n = static_cast<Wide>(agents_);
  return Ratio(fourths_, static_cast<Wide>(rounds_) * n * n * n * n);
}

double TimeAverages::Susceptibility() const {
  if (rounds_ == 0) return kNone;
  // N (S2 / (R N^2) - S1^2 / (R^2 N^2)) = (R S2 - S1^2) / (R^2 N), its
  // numerator exact and at least 0 (Cauchy-Schwarz): 0 for a constant m.
  const Wide r = static_cast<Wide>(rounds_);
  const Wide sum = rankSums_.front();
  // Wide is unsigned, so only that bound keeps the subtraction from wrapping. Largest counts 6 and
  // 8 among 10 agents give (2 * 100 - 14 * 14) / (4 * 10) = 0.1.
  return Ratio(r * squares_ - sum * sum, r * r * static_cast<Wide>(agents_));
}

double TimeAverages::Binder() const {
  if (rounds_ == 0) return kNone;
  const double m2 = M2();
  // When m is the same in every round, M4 equals M2 squared and the result is about 2/3.
  return 1.0 - M4() / (3.0 * m2 * m2);
}

double TimeAverages::Share(int rank) const {
  if (rounds_ == 0) return kNone;
  // Tested after the round count, so a rank past the opinions is still NaN while nothing was
  // added.
  if (rank > static_cast<int>(rankSums_.size())) return 0.0;
  return Ratio(rankSums_[static_cast<std::size_t>(rank - 1)], static_cast<Wide>(rounds_) * agents_);
}

double TimeAverages::Surviving() const { return rounds_ == 0 ? kNone : Ratio(surviving_, rounds_); }

double TimeAverages::Clusters() const { return rounds_ == 0 ? kNone : Ratio(clusters_, rounds_); }

}  // namespace vestrel
