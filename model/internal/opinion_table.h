#pragma once
// Values by opinion, entries 0..count with 0 unused: in place for the
// counts nearly every run has, on the heap beyond, so that a table on the
// stack stays small however many opinions a run holds.

#include <array>
#include <vector>

#include "model/internal/insides.h"

namespace vestrel {

template <typename T>
class OpinionTable {
 public:
  static constexpr int kInPlace = 255;

  // Room for `count` opinions, every entry zero.
  explicit OpinionTable(int count = kInPlace) {
    if (count > kInPlace) heap_.assign(static_cast<std::size_t>(count) + 1, T{});
  }

  T* data() { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  const T* data() const { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  T& operator[](int k) { return data()[k]; }
  const T& operator[](int k) const { return data()[k]; }

  bool operator==(const OpinionTable&) const = default;

 private:
  std::array<T, kInPlace + 1> inPlace_{};
  std::vector<T> heap_;
};

}  // namespace vestrel
