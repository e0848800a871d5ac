#pragma once
// Values by opinion, entries 0..count with 0 unused: in place for the
// counts nearly every run has, on the heap beyond, so that a table on the
// stack stays small however many opinions a run holds. Only the entries of
// its count are set up, so a table of a few opinions costs a few stores.

#include <algorithm>
#include <array>
#include <vector>

#include "model/internal/insides.h"

namespace vestrel {

template <typename T>
class OpinionTable {
 public:
  static constexpr int kInPlace = 255;

  // Room for `count` opinions, every entry zero.
  explicit OpinionTable(int count = kInPlace) : count_(count) {
    if (count > kInPlace)
      heap_.assign(static_cast<std::size_t>(count) + 1, T{});
    else
      std::fill_n(inPlace_.data(), count + 1, T{});
  }
  OpinionTable(const OpinionTable& other) : OpinionTable(other.count_) {
    std::copy_n(other.data(), count_ + 1, data());
  }
  OpinionTable& operator=(const OpinionTable& other) {
    if (this != &other) {
      *this = OpinionTable(other.count_);  // the move below
      std::copy_n(other.data(), count_ + 1, data());
    }
    return *this;
  }
  OpinionTable(OpinionTable&& other) noexcept = default;
  OpinionTable& operator=(OpinionTable&& other) noexcept = default;

  T* data() { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  const T* data() const { return heap_.empty() ? inPlace_.data() : heap_.data(); }
  T& operator[](int k) { return data()[k]; }
  const T& operator[](int k) const { return data()[k]; }

  bool operator==(const OpinionTable& other) const {
    return count_ == other.count_ && std::equal(data(), data() + count_ + 1, other.data());
  }

 private:
  int count_;
  std::array<T, kInPlace + 1> inPlace_;  // entries 0..count_ set up, while count_ <= kInPlace
  std::vector<T> heap_;
};

}  // namespace vestrel
