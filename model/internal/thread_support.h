#pragma once
// Whether this build can start threads. WebAssembly built without
// -pthread cannot, nor a build configured with VESTREL_THREADS off; there
// every round plays on the calling thread, with the same results.

#include "model/internal/insides.h"

#if !defined(VESTREL_THREADS)
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VESTREL_THREADS 0
#else
#define VESTREL_THREADS 1
#endif
#endif
