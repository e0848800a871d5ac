#pragma once
// Time averages of a run's rounds from a first round on: the order
// parameter m (the largest opinion's share of the agents) and its moments,
// the susceptibility and the Binder cumulant, the mean share of each rank,
// and the mean numbers of surviving opinions and of clusters. They are kept
// as exact integer sums of the rounds' counts, so a run holds a few words
// however long it plays, and each average is a ratio of two exact sums: the
// same bits whatever adds the rounds, on every platform.

#include <cstdint>
#include <span>
#include <vector>

namespace vestrel {

class TimeAverages {
 public:
  TimeAverages() = default;
  // For rounds of `opinions` opinions among `agents` agents (at most kMaxAgents).
  TimeAverages(int opinions, std::int64_t agents);

  // Adds a round's end state: population[k] the agents holding opinion k,
  // k = 1..opinions (index 0 unused), and its clusters.
  void Add(std::span<const std::int32_t> population, std::int32_t clusters);

  std::int64_t Rounds() const { return rounds_; }
  // Each NaN while no round was added.
  double M() const;               // <m>
  double M2() const;              // <m^2>
  double M4() const;              // <m^4>
  double Susceptibility() const;  // N (<m^2> - <m>^2), never below 0
  double Binder() const;          // 1 - <m^4> / (3 <m^2>^2)
  double Share(int rank) const;   // the mean share of the rank-th largest opinion, rank from 1; 0 past the opinions
  double Surviving() const;       // the mean number of opinions that hold an agent
  double Clusters() const;        // the mean number of clusters

 private:
  // Sums of fourth powers of counts up to 2^24 over up to 2^31 rounds.
  __extension__ typedef unsigned __int128 Wide;

  std::int64_t agents_ = 0;
  std::int64_t rounds_ = 0;
  std::vector<std::uint64_t> rankSums_;  // of the k-th largest count at k - 1
  Wide squares_ = 0;                     // of the largest count's squares
  Wide fourths_ = 0;                     // and its fourth powers
  std::uint64_t surviving_ = 0;
  std::uint64_t clusters_ = 0;
  std::vector<std::int32_t> sorted_;  // a round's counts, largest first
};

}  // namespace vestrel
