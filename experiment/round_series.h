#pragma once
// A run's rounds as it played them: each round's changes and the agents of
// each opinion, in two flat tables, so that a long run of few opinions
// keeps no more than a few words a round, and one of many opinions as many
// as it has.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vestrel {

// One round: population[k] for opinions 1 to at least 4, 0 for those the
// run lacks (index 0 unused).
struct RoundRecord {
  std::int32_t changes = 0;  // 0 for the start
  std::span<const std::int32_t> population;
};

class RoundSeries {
 public:
  // The opinions every round has room for: the tables' columns of opinions 1..4 read them all.
  static constexpr int kFewestOpinions = 4;

  // Room for rounds of `opinions` opinions; drops any rounds there were.
  explicit RoundSeries(int opinions = kFewestOpinions)
      : stride_(static_cast<std::size_t>(std::max(opinions, kFewestOpinions)) + 1) {}

  // Appends a round: `changes`, and population[1..] of the opinions
  // (index 0 unused), as many as fit this series; the others' count 0.
  void Add(std::int32_t changes, std::span<const std::int32_t> population) {
    changes_.push_back(changes);
    const std::size_t start = populations_.size();
    populations_.resize(start + stride_, 0);
    std::copy_n(population.begin(), std::min(population.size(), stride_), populations_.begin() + start);
  }

  // Puts `changes` and `population`, as Add takes them, in the last round's place.
  void SetLast(std::int32_t changes, std::span<const std::int32_t> population) {
    changes_.back() = changes;
    const auto last = populations_.end() - static_cast<std::ptrdiff_t>(stride_);
    std::fill(last, populations_.end(), 0);
    std::copy_n(population.begin(), std::min(population.size(), stride_), last);
  }

  std::size_t size() const { return changes_.size(); }
  bool empty() const { return changes_.empty(); }
  RoundRecord operator[](std::size_t round) const {
    return {changes_[round], std::span(populations_).subspan(round * stride_, stride_)};
  }
  RoundRecord front() const { return (*this)[0]; }
  RoundRecord back() const { return (*this)[size() - 1]; }
  // The first `rounds` rounds: the run as it stood then.
  RoundSeries First(std::size_t rounds) const {
    RoundSeries first = *this;
    first.changes_.resize(rounds);
    first.populations_.resize(rounds * stride_);
    return first;
  }

 private:
  std::size_t stride_;
  std::vector<std::int32_t> changes_;
  std::vector<std::int32_t> populations_;  // round r's population[k] at r * stride_ + k
};

}  // namespace vestrel
