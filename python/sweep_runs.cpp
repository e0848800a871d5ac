/*
 * Turns command-line flags, and optionally a numpy array, into checked options, a start lattice
 * and a base seed, then plays runs from them for Python. The constructor settles those three once;
 * PlayFirst and Rows derive a run's settings and seed from them by run number, so both give run 1
 * the same ones. Both play through Interruptible, whose worker threads do not hold the
 * interpreter's lock, so Python results are built only after Play has returned.
 */
#include "python/sweep_runs.h"

#include <Python.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "batch/batch_run.h"
#include "batch/parallel_runs.h"
#include "batch/reports.h"
#include "model/random.h"
#include "python/lattice_array.h"

namespace py = pybind11;

namespace vestrel {
namespace {

// Keeps the lattice a run starts from: random unless given.
struct StartKeeper final : RunWatch {
  void RoundEnded(const LatticeGrid& now, const RunRecord& record) override {
    // The call for round 0 shows the lattice before any round was played; later calls must not
    // overwrite the copy.
    if (record.rounds == 0) lattice = now;
  }
  void Finished(const RunRecord&) override {}
  LatticeGrid lattice;
};

// Ctrl-C while runs play. Only the interpreter's main thread takes signals,
// so the runs play on other threads while the calling thread, without the
// interpreter's lock, looks for one every tenth of a second; the runs then
// stop at their next poll, and KeyboardInterrupt is raised once they have.
class Interruptible {
 public:
  // Plays `work`, whose polls call Poll, and throws what it threw.
  void Play(const std::function<void()>& work) {
    // Written by the worker before it sets `done` and read here only after the join, so it needs
    // no lock of its own.
    std::exception_ptr failure;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread thread([&] {
      // An exception that left a thread's function would end the process, so it is kept and thrown
      // again on the calling thread.
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      // Comes after the catch, so the wait below ends whether `work` returned or threw.
      done.set_value();
    });
    // Lives outside the unlocked scope because it owns Python references, which may be released
    // only with the lock held.
    std::optional<py::error_already_set> interrupted;
    {
      const py::gil_scoped_release unlocked;
      while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const py::gil_scoped_acquire locked;
        // Once one signal has raised, no more are checked, so the first exception is kept. The
        // loop still waits for the worker, which uses the caller's locals by reference.
        if (!interrupted && PyErr_CheckSignals() != 0) {
          // Takes over the Python error that the signal handler left set, and clears it from the
          // interpreter.
          interrupted.emplace();
          stopped_ = true;
        }
      }
      thread.join();
    }
    // Goes before `failure`, which after an interrupt is normally the private Stopped and must not
    // reach Python.
    if (interrupted) throw std::move(*interrupted);
    if (failure) std::rethrow_exception(failure);
  }

  // For the runs' polls: abandons the run once Ctrl-C came.
  void Poll() const {
    if (stopped_) throw Stopped{};
  }

 private:
  struct Stopped {};
  // Written by the calling thread while the polls of several runs may read it, hence atomic.
  std::atomic<bool> stopped_ = false;
};

// A positive count is taken as given. Otherwise it is the machine's thread count, held between 1
// and kMostJobs; hardware_concurrency may answer 0 when it cannot tell, which becomes 1.
int Threads(int jobs) {
  if (jobs > 0) return jobs;
  return std::min(kMostJobs, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace

SweepRuns::SweepRuns(const std::vector<std::string>& flags, const py::object& init) {
  // The parser expects main's layout, with the program's name first. The pointers borrow from
  // `flags`, which outlives the call.
  std::vector<const char*> argv{"vestrel-batch"};
  for (const std::string& flag : flags) argv.push_back(flag.c_str());
  std::ostringstream help;
  std::optional<BatchOptions> options = ParseOptions(static_cast<int>(argv.size()), argv.data(), help);
  if (!options) throw std::logic_error("the flags ask for --help or --version");
  options_ = std::move(*options);
  const RunRange all{1, options_.TotalRuns()};
  if (!init.is_none()) {
    options_.initFile = "(array)";  // as the runner's messages name the start lattice
    start_ = LatticeFromArray(init, FewestOpinions(options_, all), "init");
  }
  // Needs the start lattice, so it must come after the array is read; null stands for a random
  // start.
  FitGrid(options_, start_ ? &*start_ : nullptr, all);
  // Drawn once and kept, so that Seed() and every later call agree even when the seed came from
  // the clock.
  seed_ = options_.seed ? *options_.seed : Random::Clocked().Next();
}

py::tuple SweepRuns::PlayFirst() const {
  std::ostringstream log;
  StartKeeper start;
  RunRecord record;
  Interruptible interruptible;
  interruptible.Play([&] {
    record = PlayRun(options_.PointOf(1), options_.SeedOf(seed_, 1), start_ ? &*start_ : nullptr, &log,
                     options_.ringScan, [&] { interruptible.Poll(); }, RunExtras{false, {&start}});
  });
  const LatticeGrid& initial = start.lattice;
  const int opinions = options_.PointOf(1).opinionCount;
  py::array_t<std::int32_t> changes(record.rounds);
  // One row more than `changes` has entries, since the start has populations but no changes. With
  // 3 rounds there are 4 rows and 3 changes, round 1's at index 0. The unchecked accessors test no
  // bounds, so the loops must keep to these shapes.
  py::array_t<std::int32_t> populations({record.rounds + 1, opinions});
  auto changeAt = changes.mutable_unchecked<1>();
  auto populationAt = populations.mutable_unchecked<2>();
  for (int round = 0; round <= record.rounds; ++round) {
    const RoundRecord& row = record.series[static_cast<std::size_t>(round)];
    if (round > 0) changeAt(round - 1) = row.changes;
    for (int k = 1; k <= opinions; ++k) populationAt(round, k - 1) = row.population[static_cast<std::size_t>(k)];
  }
  return py::make_tuple(record.seed, record.rounds, StopText(record.stopReasons), log.str(), changes, populations,
                        ArrayFromLattice(initial), ArrayFromLattice(record.finalLattice));
}

py::tuple SweepRuns::Rows(int first, int last, bool roundsTable) const {
  // Runs count from 1 and both ends are included, so an empty range such as 3 to 2 is refused as
  // well.
  if (first < 1 || last > TotalRuns() || last < first)
    throw py::index_error("runs " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                          std::to_string(TotalRuns()));
  std::string summary;
  std::string rounds;
  Interruptible interruptible;
  interruptible.Play([&] {
    PlayInOrder(
        RunRange{first, last}, Threads(options_.jobs),
        [&](int run) {
          return PlayRun(options_.PointOf(run), options_.SeedOf(seed_, run), start_ ? &*start_ : nullptr, nullptr,
                         options_.ringScan, [&] { interruptible.Poll(); });
        },
        [&](int run, RunRecord& record) {
          // The rows are appended without a lock, which relies on PlayInOrder handing over one
          // record at a time, in run order.
          const ModelParams point = options_.PointOf(run);
          summary += SummaryRow(run, record, point);
          if (roundsTable) rounds += RoundsRows(run, record, point);
        },
        [](int) {});
  });
  return py::make_tuple(summary, rounds);
}

}  // namespace vestrel
