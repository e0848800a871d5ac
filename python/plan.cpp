#include "python/plan.h"

#include <Python.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "batch/reports.h"
#include "batch/settings_table.h"
#include "model/input_error.h"
#include "model/random.h"
#include "python/lattice_array.h"

namespace py = pybind11;

namespace vestrel {
namespace {

// Ctrl-C while runs play. Only the interpreter's main thread takes signals,
// so the runs play on other threads while the calling thread, without the
// interpreter's lock, looks for one every tenth of a second; the runs then
// stop at their next poll, and KeyboardInterrupt is raised once they have.
class Interruptible {
 public:
  // Plays `work`, whose polls call Poll, and throws what it threw.
  void Play(const std::function<void()>& work) {
    std::exception_ptr failure;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread thread([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      done.set_value();
    });
    std::optional<py::error_already_set> interrupted;
    {
      const py::gil_scoped_release unlocked;
      while (finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const py::gil_scoped_acquire locked;
        if (!interrupted && PyErr_CheckSignals() != 0) {
          interrupted.emplace();
          stopped_ = true;
        }
      }
      thread.join();
    }
    if (interrupted) throw std::move(*interrupted);
    if (failure) std::rethrow_exception(failure);
  }

  // For the runs' polls: abandons the run once Ctrl-C came.
  void Poll() const {
    if (stopped_) throw Stopped{};
  }

 private:
  struct Stopped {};
  std::atomic<bool> stopped_ = false;
};

// A table's columns built row by row, each of one kind.
class Columns {
 public:
  void Int(const std::string& name, std::int64_t value) { At(name, "int").ints.push_back(value); }
  void Uint(const std::string& name, std::uint64_t value) { At(name, "uint").uints.push_back(value); }
  // A word among `vocabulary`, the column's categories.
  void Word(const std::string& name, std::string value, const std::vector<std::string>& vocabulary) {
    Column& column = At(name, "word");
    if (column.categories.empty()) column.categories = vocabulary;
    column.words.push_back(std::move(value));
  }
  void Optional(const std::string& name, std::optional<std::int64_t> value) {
    At(name, "optional").optionals.push_back(value);
  }
  // A run's settings: numbers as integers, the rest as words.
  void Settings(const ModelParams& params) {
    for (const SettingColumn* column : SettingsColumns()) {
      if (column->words.empty())
        Int(column->name, std::stoll(column->text(params)));
      else
        Word(column->name, column->text(params), column->words);
    }
  }

  // [(name, kind, values, categories)] in the order the columns were first
  // given; the categories of a column of words, none for the others.
  py::list ToPython() const {
    py::list list;
    for (const std::string& name : order_) {
      const Column& c = columns_.at(name);
      py::object values;
      if (c.kind == "int")
        values = py::array_t<std::int64_t>(static_cast<py::ssize_t>(c.ints.size()), c.ints.data());
      else if (c.kind == "uint")
        values = py::array_t<std::uint64_t>(static_cast<py::ssize_t>(c.uints.size()), c.uints.data());
      else if (c.kind == "word")
        values = py::cast(c.words);
      else
        values = py::cast(c.optionals);
      list.append(py::make_tuple(name, c.kind, values, c.categories));
    }
    return list;
  }

 private:
  struct Column {
    std::string kind;
    std::vector<std::int64_t> ints;
    std::vector<std::uint64_t> uints;
    std::vector<std::string> words;
    std::vector<std::string> categories;
    std::vector<std::optional<std::int64_t>> optionals;
  };

  Column& At(const std::string& name, const char* kind) {
    auto [at, added] = columns_.try_emplace(name);
    if (added) {
      at->second.kind = kind;
      order_.push_back(name);
    }
    return at->second;
  }

  std::map<std::string, Column> columns_;
  std::vector<std::string> order_;
};

void AddSummaryRow(Columns& table, int run, const RunRecord& record, const ModelParams& params) {
  table.Int("run", run);
  table.Uint("seed", record.seed);
  table.Int("rounds", record.rounds);
  static const std::vector<std::string> stops = StopWords();
  table.Word("stop", StopText(record.stopReasons), stops);
  for (const char* row : {"init", "final"}) {
    const RoundRecord& round = *row == 'i' ? record.series.front() : record.series.back();
    for (int k = 1; k <= kMaxOpinions; ++k) table.Int(row + std::to_string(k), round.population[k]);
  }
  table.Settings(params);
  table.Int("period", record.cycle.period);
  table.Optional("cycle_start",
                 record.cycle.period > 0 ? std::optional<std::int64_t>(record.cycle.start) : std::nullopt);
}

void AddRoundsRows(Columns& table, int run, const RunRecord& record, const ModelParams& params) {
  for (std::size_t round = 0; round < record.series.size(); ++round) {
    table.Int("run", run);
    table.Uint("seed", record.seed);
    table.Int("round", static_cast<std::int64_t>(round));
    table.Int("changes", record.series[round].changes);
    for (int k = 1; k <= kMaxOpinions; ++k) table.Int("pop" + std::to_string(k), record.series[round].population[k]);
    table.Settings(params);
  }
}

}  // namespace

PythonPlan::PythonPlan(const std::vector<NamedText>& settings, const std::vector<NamedText>& options,
                       const py::object& init) {
  std::vector<GivenSetting> given;
  for (const auto& [name, values] : settings) given.push_back({FindSetting(name), values, name});
  for (const auto& [name, value] : options)
    for (const SweepOption& option : SweepOptions())
      if (name == option.name) option.apply(plan_, value);
  const bool sizeGiven = Gives(given, "size");
  plan_.grid = GridOf(given);
  CheckSweep(plan_);
  if (!init.is_none()) plan_.start = LatticeFromArray(init, plan_.FewestOpinions({1, plan_.TotalRuns()}), "init");
  // As the runner names a start lattice in its messages.
  CheckPoints(plan_, plan_.Range(), sizeGiven, "(array)");
  seed_ = plan_.seed ? *plan_.seed : Random::Clocked().Next();
}

py::dict PythonPlan::PlayRun(int run) const {
  std::ostringstream log;
  RunRecord record;
  Interruptible interruptible;
  SweepHooks hooks;
  hooks.log = &log;
  hooks.poll = [&] { interruptible.Poll(); };
  hooks.finished = [&](int, const ModelParams&, RunRecord& finished) { record = std::move(finished); };
  SweepPlan plan = plan_;
  plan.keepStarts = true;
  interruptible.Play([&] { PlaySweep(plan, seed_, {run, run}, hooks); });

  const int opinions = record.params.opinionCount;
  py::array_t<std::int32_t> changes(record.rounds);
  py::array_t<std::int32_t> populations({record.rounds + 1, opinions});
  auto changeAt = changes.mutable_unchecked<1>();
  auto populationAt = populations.mutable_unchecked<2>();
  for (int round = 0; round <= record.rounds; ++round) {
    const RoundRecord& row = record.series[static_cast<std::size_t>(round)];
    if (round > 0) changeAt(round - 1) = row.changes;
    for (int k = 1; k <= opinions; ++k) populationAt(round, k - 1) = row.population[static_cast<std::size_t>(k)];
  }
  py::dict fields;
  fields["seed"] = record.seed;
  fields["rounds"] = record.rounds;
  fields["stop"] = StopText(record.stopReasons);
  fields["log"] = log.str();
  fields["changes"] = changes;
  fields["populations"] = populations;
  fields["initial"] = ArrayFromLattice(record.startLattice);
  fields["final"] = ArrayFromLattice(record.finalLattice);
  fields["period"] = record.cycle.period;
  fields["cycle_start"] = record.cycle.period > 0 ? py::object(py::int_(record.cycle.start)) : py::none();
  return fields;
}

py::tuple PythonPlan::Tables(int first, int last, bool roundsTable) const {
  const RunRange runs = plan_.Range();
  if (first < runs.first || last > runs.last || last < first)
    throw py::index_error("runs " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                          std::to_string(runs.first) + " to " + std::to_string(runs.last));
  Columns summary, rounds;
  Interruptible interruptible;
  SweepHooks hooks;
  hooks.poll = [&] { interruptible.Poll(); };
  hooks.finished = [&](int run, const ModelParams& point, RunRecord& record) {
    AddSummaryRow(summary, run, record, point);
    if (roundsTable) AddRoundsRows(rounds, run, record, point);
  };
  interruptible.Play([&] { PlaySweep(plan_, seed_, {first, last}, hooks); });
  return py::make_tuple(summary.ToPython(), rounds.ToPython());
}

}  // namespace vestrel
