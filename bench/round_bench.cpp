// One round with the default settings, for the literal ring scan and for the
// model's kernel, from a fresh random start and from a settled lattice, on
// the window's 50 x 50 lattice and, for the kernel, on larger ones; a fresh
// round at a social temperature, also with every agent of a bounded 41 x 41
// lattice acting in either metric; a
// synchronous nearest-neighbour round that changes every agent; fresh
// synchronous rounds on one thread, two and every core; fresh asynchronous
// rounds of large lattices on 1, 2 and 15 threads; and the draws of
// the visiting order on each draw path the processor runs, against the
// serial Below.
// Reported as time per round and as time per cell update (per_update), or
// per draw (per_draw). `--draw_path=NAME` (serial, sse2, avx2, avx512) makes
// every draw take that path; the context printed first names the path, the
// cores and the load.
//
// Rounds are played by the model's own run loop and timed through its hook:
// its hooks hear RoundEnded after the start and after every round, so the
// time between two of them is one round.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/platform.h"
#include "model/large_table.h"
#include "model/null_view.h"
#include "model/params.h"
#include "model/random.h"
#include "model/round_threads.h"
#include "model/run_driver.h"
#include "model/run_hooks.h"
#include "model/state.h"

namespace vestrel {
namespace {

using Method = PlayOptions::Influences;
using Clock = std::chrono::steady_clock;

// Times the rounds `timed` picks, one benchmark iteration each, and ends a
// run after round `lastRound` or once the benchmark has enough.
class RoundTimer final : public RunHooks {
 public:
  RoundTimer(benchmark::State& bench, std::function<bool(const ModelState&, const RunState&)> timed, int lastRound)
      : bench_(bench), timed_(std::move(timed)), lastRound_(lastRound), done_(!bench.KeepRunning()) {}

  void RoundEnded(const ModelState& state, const RunState& run) override {
    const Clock::time_point now = Clock::now();
    if (run.Round > 0 && timed_(state, run)) {
      bench_.SetIterationTime(std::chrono::duration<double>(now - last_).count());
      done_ = !bench_.KeepRunning();
    }
    round_ = run.Round;
    last_ = Clock::now();  // after the benchmark's own bookkeeping
  }
  bool HostEndsRun() override { return done_ || round_ >= lastRound_; }
  bool Done() const { return done_; }

 private:
  benchmark::State& bench_;
  std::function<bool(const ModelState&, const RunState&)> timed_;
  int lastRound_;
  bool done_;
  int round_ = 0;
  Clock::time_point last_;
};

// Plays runs of `params` (from `start`, or a random lattice) with the seed
// 2024 until the timer has timed enough rounds. The runs share `state`, as
// a host's runs do: a start equal to the lattice the last run ended on
// keeps the kernel's stored results.
void PlayTimed(RunHooks& hooks, const std::function<bool()>& done, ModelState& state, ModelParams params,
               PlayOptions options, const LatticeGrid* start = nullptr) {
  params.roundLimit = 1000000;  // never stop on the limit while measuring
  NullView none;
  do {
    state.Rng = Random::Seeded(2024);
    RunDriver driver(state, params, none, hooks, options);
    if (start != nullptr) driver.StartFrom(*start);
    driver.Run();
  } while (!done());
}

void ReportPerUpdate(benchmark::State& bench, int cells) {
  bench.counters["per_update"] = benchmark::Counter(static_cast<double>(bench.iterations()) * cells,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first round of a fresh random start of a side x side lattice, at
// `temperature`.
void TimeFreshRound(benchmark::State& bench, Method method, int side, double temperature = 0.0) {
  ModelParams params;
  params.width = params.height = side;
  params.temperature = temperature;
  RoundTimer timer(
      bench, [](const ModelState&, const RunState& run) { return run.Round == 1; }, 1);
  ModelState state;
  PlayTimed(timer, [&] { return timer.Done(); }, state, params, {method});
  ReportPerUpdate(bench, side * side);
}

void FreshRound(benchmark::State& bench, Method method) { TimeFreshRound(bench, method, 50); }

// The same round at a social temperature, where every update draws from
// every opinion's influence.
void HeatBathRound(benchmark::State& bench, Method method) { TimeFreshRound(bench, method, 50, 1.0); }

// The same round on a bounded 41 x 41 lattice with every agent acting,
// the one-plus law of the exponent range(0), at temperature 1, in `metric`;
// from a random start of two opinions, or from every agent's own.
void EveryAgentRound(benchmark::State& bench, Method method, Metric metric, StartKind start = StartKind::Shares) {
  ModelParams params;
  params.width = params.height = 41;
  params.start = start;
  SettleStart(params);
  params.bounded = params.allAgents = true;
  params.metric = metric;
  params.law = LawForm::OnePlus;
  params.distance = DistanceLaw::Power(static_cast<double>(bench.range(0)));
  params.temperature = 1.0;
  RoundTimer timer(
      bench, [](const ModelState&, const RunState& run) { return run.Round == 1; }, 1);
  ModelState state;
  PlayTimed(timer, [&] { return timer.Done(); }, state, params, {method});
  ReportPerUpdate(bench, 41 * 41);
}

// A fresh round on a side x side lattice: the cost per update should not
// grow with the lattice.
void FreshLargeRound(benchmark::State& bench) {
  TimeFreshRound(bench, Method::Kernel, static_cast<int>(bench.range(0)));
}

// The first two synchronous rounds from fresh random default starts of a
// side x side lattice, split over `threads` threads.
void SyncFreshRound(benchmark::State& bench) {
  const int side = static_cast<int>(bench.range(0));
  ModelParams params;
  params.width = params.height = side;
  params.order = UpdateOrder::Synchronous;
  ModelState state;
  RoundTimer timer(
      bench, [](const ModelState&, const RunState&) { return true; }, 2);
  PlayTimed(timer, [&] { return timer.Done(); }, state, params, {Method::Kernel, static_cast<int>(bench.range(1))});
  ReportPerUpdate(bench, side * side);
}

// The first asynchronous round from a fresh random default start of a
// side x side lattice on `threads` threads.
void AsyncFreshRound(benchmark::State& bench) {
  const int side = static_cast<int>(bench.range(0));
  ModelParams params;
  params.width = params.height = side;
  ModelState state;
  RoundTimer timer(
      bench, [](const ModelState&, const RunState& run) { return run.Round == 1; }, 1);
  PlayTimed(timer, [&] { return timer.Done(); }, state, params, {Method::Kernel, static_cast<int>(bench.range(1))});
  ReportPerUpdate(bench, side * side);
}

// A round from the lattice a default run settles on, which changes nothing
// and ends the run: every update finds its stored result of the round
// before.
void SettledRound(benchmark::State& bench, Method method) {
  static const LatticeGrid settled = [] {
    auto state = std::make_unique<ModelState>();
    state->Rng = Random::Seeded(2024);
    NullView none;
    RunDriver(*state, ModelParams{}, none).Run();
    return state->Lattice;
  }();
  ModelState state;
  RunHooks none;
  PlayTimed(
      none, [] { return true; }, state, ModelParams{}, {method}, &settled);  // the stored results of the lattice
  RoundTimer timer(
      bench,
      [&](const ModelState&, const RunState& run) {
        if (run.Changes != 0) bench.SkipWithError("the settled lattice changed");
        return true;
      },
      1);
  PlayTimed(
      timer, [&] { return timer.Done(); }, state, ModelParams{}, {method}, &settled);
  ReportPerUpdate(bench, 2500);
}

// Synchronous nearest-neighbour ("nb") rounds on the 50 x 50 torus from a
// checkerboard: every agent sees four agents of the other opinion and itself,
// so every agent changes in every round and no round settles.
void SyncNearestRound(benchmark::State& bench, Method method) {
  ModelParams nearest;
  nearest.distance = DistanceLaw::Nearest();
  nearest.order = UpdateOrder::Synchronous;
  LatticeGrid checkerboard(50, 50);
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 50; ++y) checkerboard[x][y] = static_cast<Opinion>(1 + (x + y) % 2);
  bool everyAgent = true;
  RoundTimer timer(
      bench,
      [&](const ModelState&, const RunState& run) {
        everyAgent = everyAgent && run.Changes == 2500;
        return true;
      },
      1000000);
  ModelState state;
  PlayTimed(
      timer, [&] { return timer.Done(); }, state, nearest, {method}, &checkerboard);
  if (!everyAgent) bench.SkipWithError("a round did not change every agent");
  ReportPerUpdate(bench, 2500);
}

// One thread, two and every hardware thread, each once.
std::vector<std::int64_t> RoundThreadCounts() {
  std::vector<std::int64_t> counts{1, 2};
  if (HardwareThreads() > 2) counts.push_back(HardwareThreads());
  return counts;
}

// The draws of a 50 x 50 round's visiting order, in pairs, on the draw path
// range(0) (an index in DrawPathsHere()), against the serial Below.
constexpr std::uint32_t kDrawBound = 2500;
constexpr std::int64_t kPairsAnIteration = std::int64_t{1} << 16;

void ReportPerDraw(benchmark::State& bench) {
  bench.counters["per_draw"] = benchmark::Counter(static_cast<double>(bench.iterations()) * 2 * kPairsAnIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PairsOfDraws(benchmark::State& bench) {
  const std::vector<DrawPath> here = DrawPathsHere();
  if (bench.range(0) >= static_cast<std::int64_t>(here.size())) return bench.SkipWithError("no such path here");
  const DrawPath before = CurrentDrawPath();
  UseDrawPath(here[static_cast<std::size_t>(bench.range(0))]);
  bench.SetLabel(NameOf(CurrentDrawPath()));
  Random rng = Random::Seeded(2024);
  std::uint32_t sum = 0;
  for (auto _ : bench) {
    rng.ForEachPairBelow(kDrawBound, kPairsAnIteration, [&](std::uint32_t a, std::uint32_t b) { sum += a ^ b; });
    benchmark::DoNotOptimize(sum);
  }
  UseDrawPath(before);
  ReportPerDraw(bench);
}

void SerialBelow(benchmark::State& bench) {
  Random rng = Random::Seeded(2024);
  std::uint32_t sum = 0;
  for (auto _ : bench) {
    for (std::int64_t i = 0; i < kPairsAnIteration; ++i) sum += rng.Below(kDrawBound) ^ rng.Below(kDrawBound);
    benchmark::DoNotOptimize(sum);
  }
  ReportPerDraw(bench);
}

BENCHMARK(PairsOfDraws)->ArgName("path")->DenseRange(0, 3);
BENCHMARK(SerialBelow);
BENCHMARK(FreshLargeRound)->Arg(50)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AsyncFreshRound)
    ->ArgNames({"side", "threads"})
    ->ArgsProduct({{1000, 2048, 4096}, {1, 2, 15}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SyncFreshRound)
    ->ArgNames({"side", "threads"})
    ->ArgsProduct({{100, 200, 1000, 4096}, RoundThreadCounts()})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshRound, RingScan, Method::RingScan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FreshRound, Kernel, Method::Kernel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeatBathRound, RingScan, Method::RingScan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeatBathRound, Kernel, Method::Kernel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, ManhattanRingScan, Method::RingScan, Metric::Manhattan)
    ->ArgName("exponent")
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, ManhattanKernel, Method::Kernel, Metric::Manhattan)
    ->ArgName("exponent")
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, EuclideanRingScan, Method::RingScan, Metric::Euclidean)
    ->ArgName("exponent")
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, EuclideanKernel, Method::Kernel, Metric::Euclidean)
    ->ArgName("exponent")
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, DistinctManhattan, Method::Kernel, Metric::Manhattan, StartKind::Distinct)
    ->ArgName("exponent")
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EveryAgentRound, DistinctEuclidean, Method::Kernel, Metric::Euclidean, StartKind::Distinct)
    ->ArgName("exponent")
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SettledRound, RingScan, Method::RingScan)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SettledRound, Kernel, Method::Kernel)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SyncNearestRound, RingScan, Method::RingScan)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SyncNearestRound, Kernel, Method::Kernel)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vestrel

// The runner's set-up for large lattices, so that the figures are the
// runner's.
int main(int argc, char** argv) {
  vestrel::SetLargeTableAdvice(vestrel::platform::AdviseHugePages);
  constexpr std::string_view kPathFlag = "--draw_path=";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).substr(0, kPathFlag.size()) != kPathFlag) continue;
    const std::string_view name = std::string_view(argv[i]).substr(kPathFlag.size());
    bool known = false;
    for (const vestrel::DrawPath path : vestrel::DrawPathsHere())
      if (name == vestrel::NameOf(path)) {
        vestrel::UseDrawPath(path);
        known = true;
      }
    if (!known) {
      std::fprintf(stderr, "model_bench: this processor has no draw path named %s\n", argv[i] + kPathFlag.size());
      return 2;
    }
    std::memmove(argv + i, argv + i + 1, sizeof(char*) * static_cast<std::size_t>(argc - i));
    --argc;
    --i;
  }
  benchmark::AddCustomContext("draw path", vestrel::NameOf(vestrel::CurrentDrawPath()));
  benchmark::AddCustomContext("hardware threads", std::to_string(vestrel::HardwareThreads()));
  double load[3] = {};
  if (getloadavg(load, 3) == 3)
    benchmark::AddCustomContext(
        "load average", std::to_string(load[0]) + " " + std::to_string(load[1]) + " " + std::to_string(load[2]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
