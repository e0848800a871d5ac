// One round with the default settings, for the literal ring scan and for the
// model's kernel, from a fresh random start and from a settled lattice, on
// the window's 50 x 50 lattice and, for the kernel, on larger ones; and a
// synchronous nearest-neighbour round that changes every agent.
// Reported as time per round and as time per cell update (per_update).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "model/null_view.h"
#include "model/params.h"
#include "model/run_driver.h"
#include "model/state.h"

namespace vestrel {
namespace {

using Method = ModelState::InfluenceMethod;

// A seeded model that has played `warmupRounds` rounds of a default run.
struct Prepared {
  std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
  ModelParams settings;
  NullView view;
  std::unique_ptr<RunDriver> driver;

  Prepared(Method method, int warmupRounds, int side = 50, const ModelParams& base = {},
           const LatticeGrid* start = nullptr) {
    state->Rng = Random::Seeded(2024);
    state->Method = method;
    settings = base;
    settings.width = settings.height = side;
    settings.roundLimit = 1000000;  // never stop on the limit while measuring
    driver = std::make_unique<RunDriver>(*state, settings, view);
    if (start != nullptr) driver->StartFrom(*start);
    driver->ReadRunSettings();
    driver->InitRun();
    for (int r = 0; r < warmupRounds; ++r) driver->PlayRound();
  }
};

void ReportPerUpdate(benchmark::State& bench, int side = 50) {
  bench.counters["per_update"] = benchmark::Counter(static_cast<double>(bench.iterations()) * side * side,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times the first round of a fresh start, the start's preparation left
// out: the clock is read around the round alone (pausing the benchmark's
// own timer costs more than a fast round varies).
void TimeFreshRound(benchmark::State& bench, Method method, int side) {
  for (auto _ : bench) {
    Prepared run(method, 0, side);
    const auto start = std::chrono::steady_clock::now();
    run.driver->PlayRound();
    bench.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportPerUpdate(bench, side);
}

void FreshRound(benchmark::State& bench, Method method) { TimeFreshRound(bench, method, 50); }

void SettledRound(benchmark::State& bench, Method method) {
  Prepared run(method, 0);
  // Play until two rounds in a row change nothing.
  while (!(run.state->ChangeHistory[1] == 0 && run.driver->State().Round > 1)) run.driver->PlayRound();
  for (auto _ : bench) run.driver->PlayRound();
  ReportPerUpdate(bench);
}

// A fresh round on a side x side lattice: the cost per update should not
// grow with the lattice.
void FreshLargeRound(benchmark::State& bench) { TimeFreshRound(bench, Method::Kernel, static_cast<int>(bench.range(0))); }

// Synchronous nearest-neighbour ("nb") rounds on the 50 x 50 torus from a
// checkerboard: every agent sees four agents of the other opinion and itself,
// so every agent changes in every round and no round settles.
void SyncNearestRound(benchmark::State& bench, Method method) {
  ModelParams nearest;
  nearest.nearestOnly = true;
  nearest.synchronous = true;
  LatticeGrid checkerboard(50, 50);
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 50; ++y) checkerboard[x][y] = static_cast<Opinion>(1 + (x + y) % 2);
  Prepared run(method, 0, 50, nearest, &checkerboard);
  for (auto _ : bench) run.driver->PlayRound();
  if (run.driver->State().Changes != 2500) bench.SkipWithError("a round did not change every agent");
  ReportPerUpdate(bench);
}

BENCHMARK(FreshLargeRound)->Arg(50)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshRound, RingScan, Method::RingScan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshRound, Kernel, Method::Kernel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SettledRound, RingScan, Method::RingScan)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SettledRound, Kernel, Method::Kernel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SyncNearestRound, RingScan, Method::RingScan)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SyncNearestRound, Kernel, Method::Kernel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vestrel
