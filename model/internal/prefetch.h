#pragma once
// A hint that lets memory work ahead of the processor on large lattices.

#include "model/internal/insides.h"

namespace vestrel {

// Asks the processor to fetch the cache line at `address`, which will be
// written soon; nothing where the compiler offers no way to ask.
inline void PrefetchForWrite(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address, 1);
#else
  (void)address;
#endif
}

}  // namespace vestrel
