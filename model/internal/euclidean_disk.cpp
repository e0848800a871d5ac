#include "model/internal/euclidean_disk.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace vestrel {

EuclideanDisk::EuclideanDisk(int radius, const DistanceLaw& law, int lowX, int highX, int lowY, int highY) {
  const std::int64_t reach = std::int64_t{radius} * radius;
  const auto squaredOf = [](Offset o) { return std::int64_t{o.dx} * o.dx + std::int64_t{o.dy} * o.dy; };
  for (int dx = std::max(lowX, -radius); dx <= std::min(highX, radius); ++dx)
    for (int dy = std::max(lowY, -radius); dy <= std::min(highY, radius); ++dy)
      if (const std::int64_t squared = squaredOf({dx, dy}); squared > 0 && squared <= reach)
        offsets_.push_back({dx, dy});
  std::sort(offsets_.begin(), offsets_.end(), [&](Offset a, Offset b) {
    return std::tuple(squaredOf(a), a.dx, a.dy) < std::tuple(squaredOf(b), b.dx, b.dy);
  });
  for (int i = 0; i < static_cast<int>(offsets_.size()); ++i) {
    const std::int64_t squared = squaredOf(offsets_[static_cast<std::size_t>(i)]);
    if (shells_.empty() || shells_.back().squared != squared)
      shells_.push_back({squared, law.WeightAtSquared(squared), i, i});
    shells_.back().end = i + 1;
  }
}

const EuclideanDisk& DiskFor(const Neighbourhood& neighbourhood, int width, int height) {
  struct Built {
    Neighbourhood neighbourhood;
    int width, height;
    std::unique_ptr<EuclideanDisk> disk;
  };
#ifdef __MINGW32__
  // MinGW-w64 may free a thread_local's storage before running its destructor
  // when the thread ends, and the destructor then frees garbage. There the
  // cache is reached through a pointer, which needs no destructor: an ended
  // thread leaves its last disk behind.
  thread_local Built* cache = nullptr;
  if (cache == nullptr) cache = new Built{{}, 0, 0, nullptr};
  Built& last = *cache;
#else
  thread_local Built last{{}, 0, 0, nullptr};
#endif
  if (last.disk == nullptr || !(last.neighbourhood == neighbourhood) || last.width != width || last.height != height) {
    // A bounded lattice's other cells lie up to a side less one away; a
    // torus's nearest images from -(side - 1) / 2 to side / 2.
    const bool bounded = neighbourhood.bounded;
    last = {
        neighbourhood, width, height,
        std::make_unique<EuclideanDisk>(neighbourhood.rings, neighbourhood.law,
                                        bounded ? 1 - width : -((width - 1) / 2), bounded ? width - 1 : width / 2,
                                        bounded ? 1 - height : -((height - 1) / 2), bounded ? height - 1 : height / 2)};
  }
  return *last.disk;
}

}  // namespace vestrel
