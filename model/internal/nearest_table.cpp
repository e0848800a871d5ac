/*
 * Precomputes the leaders for each own opinion and mix of four neighbours, so that a lookup
 * replaces the sums. Tabulate stores the neighbourhood, weights and digits before its loops,
 * because Sums reads the first two for every entry it fills.
 */
#include "model/internal/nearest_table.h"

#include <cmath>

namespace vestrel {

void NearestTable::Tabulate(const Neighbourhood& neighbourhood, const RingWeights& weights) {
  constexpr int kBase = 5;  // 0 to 4 neighbours of an opinion
  neighbourhood_ = neighbourhood;
  self_ = weights.Self();
  one_ = weights.Ring(1).Value();  // 1.0 under every law
  const int n = neighbourhood.opinionCount;
  digit_.fill(0);
  span_ = 1;
  // With n = 2 the digits are 1 and 5 and span_ ends at 25: own 2 among 0, 1, 1, 2 gets key 50 + 0
  // + 1 + 1 + 5 = 57, whatever the neighbours' order.
  for (int k = 1; k <= n; ++k) {
    digit_[k] = span_;
    span_ *= kBase;
  }
  leaders_.assign(static_cast<std::size_t>((n + 1) * span_), 0);
  double influence[kCountedOpinions + 1];
  std::int32_t tally[kCountedOpinions + 1];
  // Every mix of four neighbours once, in increasing order.
  for (Opinion own = 1; own <= n; ++own)
    for (Opinion a = 0; a <= n; ++a)
      for (Opinion b = a; b <= n; ++b)
        for (Opinion c = b; c <= n; ++c)
          for (Opinion d = c; d <= n; ++d) {
            Sums(own, {a, b, c, d}, influence, tally);
            const int key = own * span_ + digit_[a] + digit_[b] + digit_[c] + digit_[d];
            leaders_[static_cast<std::size_t>(key)] = Leaders(influence, n);
          }
}

void NearestTable::Sums(Opinion own, std::array<Opinion, 4> around, double* influence, std::int32_t* tally) const {
  const Neighbourhood& n = neighbourhood_;
  // Opinion 0 matches no k below, so without rings no neighbour adds anything.
  if (n.rings < 1) around.fill(0);
  for (int k = 1; k <= n.opinionCount; ++k) {
    const bool self = n.selfActs && own == k;
    double sum = self ? self_ : 0.0;
    int count = self ? 1 : 0;
    for (const Opinion o : around)
      if (o == k) {
        sum += one_;
        ++count;
      }
    tally[k] = count;
    // The test of count keeps an opinion without contributors at 0 instead of dividing 0 by 0.
    influence[k] = !n.accumulative && count > 0 ? sum / std::sqrt(static_cast<double>(count)) : sum;
  }
}

}  // namespace vestrel
