#pragma once
// A lattice copied onto another of its shape in stretches of columns that
// threads share (shared_parts.h): a large lattice's copy at a synchronous
// round's start need not wait on one thread.

#include <algorithm>
#include <functional>

#include "model/internal/insides.h"
#include "model/internal/shared_parts.h"
#include "model/lattice.h"

namespace vestrel {

// Calls copy(first, last) for stretches of columns first..last that
// together cover 1..width, once each, shared in `parts`.
template <typename CopyColumns>
void InColumnStretches(int width, int height, SharedParts& parts, CopyColumns copy) {
  // Stretches of about a quarter of a million cells: a part worth a
  // thread's time, and enough of them on a large lattice to share.
  constexpr int kCellsAPart = 1 << 18;
  const int columns = std::max(1, kCellsAPart / std::max(height, 1));
  parts.Run((width + columns - 1) / columns, [&](int part, const std::function<void()>&) {
    const int first = 1 + part * columns;
    copy(first, std::min(width, first + columns - 1));
  });
}

// Makes `to` equal to `from`, sharing the copy in `parts` when the two have
// the same shape.
inline void CopyLattice(const LatticeGrid& from, LatticeGrid& to, SharedParts& parts) {
  if (to.Width() != from.Width() || to.Height() != from.Height()) {
    to = from;
    return;
  }
  InColumnStretches(from.Width(), from.Height(), parts, [&](int first, int last) {
    for (int x = first; x <= last; ++x) std::copy_n(from[x] + 1, from.Height(), to[x] + 1);
  });
}

}  // namespace vestrel
