#pragma once
// A result for every cell of a lattice, and a log of the lattice's recent
// changes that tells whether a result still holds: it does while no cell
// within the rings it depends on has changed since it was stored.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "model/internal/insides.h"
#include "model/internal/leaders.h"
#include "model/internal/prefetch.h"
#include "model/large_table.h"
#include "model/lattice.h"

namespace vestrel {

class StoredResults {
 public:
  static constexpr int kLogSize = 64;  // recent changes remembered

  // One cell's leaders: four records share a cache line, so that a large
  // lattice's records take a quarter of the memory, and of the misses, that
  // the sums would.
  struct alignas(16) Record {
    std::uint64_t stamp = 0;  // the changes seen when it was stored
    std::int32_t rings = 0;   // the rings the leaders depend on
    LeaderMask leaders = 0;
    bool complete = false;  // read from every ring, not settled early
  };
  static_assert(sizeof(Record) == 16);

  // Room for a record of every cell of a width x height lattice, all stale;
  // distances wrap across the edges unless `bounded`. Calls `poll`, when
  // given, between stretches of new records, so that a host may stop a
  // large lattice's start (by throwing, which leaves fewer records).
  void Shape(int width, int height, bool bounded, const std::function<void()>& poll = {}) {
    width_ = width;
    height_ = height;
    bounded_ = bounded;
    const std::size_t size = static_cast<std::size_t>(width) * height + 1;
    Drop();
    // Records of the same count need no clearing: Drop makes them stale.
    if (records_.size() == size) return;
    constexpr std::size_t kRecordsBetweenPolls = std::size_t{1} << 20;
    records_.clear();
    records_.reserve(size);
    while (records_.size() < size) {
      if (!records_.empty() && poll) poll();
      records_.resize(std::min(size, records_.size() + kRecordsBetweenPolls));
    }
  }
  // Makes every record stale: each is older than the change log.
  void Drop() { changes_ += kLogSize + 1; }
  // Notes that cell (x, y) changed.
  void Changed(int x, int y) {
    log_[changes_ % kLogSize] = {x, y};
    ++changes_;
  }

  Record& At(int x, int y) { return records_[static_cast<std::size_t>((y - 1) * width_ + x)]; }
  // Asks the processor for the record of cell index `cell` (the lattice's
  // numbering), which will be read soon.
  void Prefetch(int cell) const {
    if (!records_.empty()) PrefetchForWrite(records_.data() + cell);
  }

  // Whether `record` was stored, or found unchanged, since the last change.
  bool Fresh(const Record& record) const { return record.stamp == changes_; }
  // Whether no cell within record.rings of (x, y) has changed since
  // `record` was stored, judged from at most the last `checks` changes: a
  // record older than that counts as changed.
  bool Unchanged(const Record& record, int x, int y, int checks) const {
    const std::uint64_t age = changes_ - record.stamp;
    if (age > static_cast<std::uint64_t>(std::min(checks, kLogSize))) return false;
    for (std::uint64_t n = record.stamp; n < changes_; ++n) {
      const Cell changed = log_[n % kLogSize];
      int dx = std::abs(changed.x - x), dy = std::abs(changed.y - y);
      if (!bounded_) {
        dx = std::min(dx, width_ - dx);
        dy = std::min(dy, height_ - dy);
      }
      if (dx + dy <= record.rings) return false;
    }
    return true;
  }
  // Marks `record` as holding as of now, so later checks start from here.
  void Stamp(Record& record) const { record.stamp = changes_; }

 private:
  struct Cell {
    int x, y;
  };

  int width_ = 0, height_ = 0;
  bool bounded_ = false;
  // Changes seen, counted from past the log so that a new record is stale.
  std::uint64_t changes_ = kLogSize + 1;
  std::array<Cell, kLogSize> log_{};  // the cell of change n at n % kLogSize
  LargeTable<Record> records_;        // by cell index
};

}  // namespace vestrel
