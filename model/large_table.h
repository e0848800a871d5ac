#pragma once
// Storage for the tables that grow with the lattice (the lattices, the
// kernel's counts and stored results, the visiting order). Updates visit
// their cells in random order, so on a large lattice nearly every visit
// would miss the processor's page tables as well as its caches; a host can
// ask the system for larger pages there (SetLargeTableAdvice), which the
// standard library has no way to do. The model itself uses none.

#include <cstddef>
#include <new>
#include <vector>

namespace vestrel {

// A block size from which a table is aligned to it and advised.
inline constexpr std::size_t kLargeTableBlock = std::size_t{2} << 20;

// Called with every table of at least kLargeTableBlock bytes, aligned to
// that, before anything is written to it.
using LargeTableAdvice = void (*)(void* start, std::size_t bytes);
// Sets the advice for tables allocated from now on; nullptr for none (the
// default). Hosts call it once, before any run.
void SetLargeTableAdvice(LargeTableAdvice advice);
LargeTableAdvice CurrentLargeTableAdvice();

template <typename T>
struct LargeTableAllocator {
  using value_type = T;

  LargeTableAllocator() = default;
  template <typename U>
  LargeTableAllocator(const LargeTableAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeTableBlock) return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
    void* start = ::operator new (bytes, std::align_val_t{kLargeTableBlock});
    if (const LargeTableAdvice advice = CurrentLargeTableAdvice()) advice(start, bytes);
    return static_cast<T*>(start);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    ::operator delete (p, std::align_val_t{bytes < kLargeTableBlock ? alignof(T) : kLargeTableBlock});
  }

  friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator&) { return true; }
};

template <typename T>
using LargeTable = std::vector<T, LargeTableAllocator<T>>;

}  // namespace vestrel
