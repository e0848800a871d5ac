/*
 * Enumerates a grid of parameter points without storing them. The constructor only multiplies up
 * the size; At decodes an index into one value per axis and applies those changes to a copy of the
 * base. The questions about the whole grid try each axis value alone on the base, so their cost
 * grows with the sum of the axes' lengths, not the product.
 */
#include "experiment/sweep.h"

#include <algorithm>
#include <limits>

namespace vestrel {

Grid::Grid(ModelParams base, std::vector<Axis> axes) : base_(std::move(base)), axes_(std::move(axes)) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  for (const Axis& axis : axes_) {
    const auto values = static_cast<std::int64_t>(axis.size());
    // Tests by division before multiplying, so the product cannot overflow. An empty axis would
    // divide by zero.
    size_ = size_ > kMost / values ? kMost : size_ * values;
  }
}

ModelParams Grid::At(std::int64_t index) const {
  ModelParams point = base_;
  // Mixed-radix digits, the last axis the least significant.
  std::vector<std::size_t> digits(axes_.size());
  // With axes of 2 and 3 values, index 4 gives 4 % 3 = 1 for the last axis, then 4 / 3 = 1 for the
  // first.
  for (std::size_t i = axes_.size(); i-- > 0;) {
    const auto values = static_cast<std::int64_t>(axes_[i].size());
    digits[i] = static_cast<std::size_t>(index % values);
    index /= values;
  }
  for (std::size_t i = 0; i < axes_.size(); ++i) axes_[i][digits[i]](point);
  SettleStart(point);
  return point;
}

bool Grid::AnyValue(const std::function<bool(const ModelParams&)>& test) const {
  if (test(base_)) return true;
  for (const Axis& axis : axes_)
    for (const auto& value : axis) {
      ModelParams point = base_;
      value(point);
      if (test(point)) return true;
    }
  return false;
}

int Grid::MostOpinions() const {
  int most = 0;
  bool distinct = false;
  AnyValue([&](const ModelParams& point) {
    most = std::max(most, point.opinionCount);
    distinct = distinct || point.start == StartKind::Distinct;
    return false;  // so that it sees every value
  });
  if (distinct) most = std::max(most, static_cast<int>(std::min<std::int64_t>(MostAgents(), kMostOpinions)));
  return most;
}

std::int64_t Grid::MostAgents() const {
  const auto agents = [](const ModelParams& p) { return std::int64_t{p.width} * p.height; };
  std::int64_t most = agents(base_);
  // The one axis whose values size the lattice, if any, sizes every point.
  for (const Axis& axis : axes_) {
    std::int64_t largest = 0;
    bool sizes = false;
    for (const auto& value : axis) {
      ModelParams point = base_;
      value(point);
      sizes = sizes || point.width != base_.width || point.height != base_.height;
      largest = std::max(largest, agents(point));
    }
    if (sizes) most = largest;
  }
  return most;
}

}  // namespace vestrel
