/*
 * Plays a sweep's runs inside the Python process and hands back their results as dicts, lists and
 * numpy arrays. The constructors turn text into a checked SweepPlan and fix the base seed; the
 * other methods are const and share that pair, so separate calls play the same sweep. PlayRun and
 * Tables each adjust a copy of the plan and run PlaySweep under Interruptible, with hooks that
 * collect the finished records. Columns and LongPopulations gather table rows as C++ values during
 * the play, and their ToPython makes the Python objects after it.
 */
#include "python/plan.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "batch/shard_merge.h"
#include "experiment/opinion_tables.h"
#include "experiment/replay.h"
#include "experiment/reports.h"
#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/sweep_tables.h"
#include "experiment/time_average_tables.h"
#include "model/input_error.h"
#include "model/random.h"
#include "python/interruptible.h"
#include "python/lattice_array.h"

namespace py = pybind11;

namespace vestrel {
namespace {

// A table's columns built row by row, each as its kind's array.
class Columns {
 public:
  // `categories` gives a Word column's categories.
  Columns(std::vector<TableColumn> columns,
          const std::function<std::vector<std::string>(const TableColumn&)>& categories)
      : columns_(std::move(columns)), values_(columns_.size()) {
    // Every column gets an entry, an empty one if it has no categories, so that one index serves
    // columns_, values_ and categories_ alike.
    for (const TableColumn& column : columns_)
      categories_.push_back(column.kind == CellKind::Word || column.kind == CellKind::NumberOrWord
                                ? categories(column)
                                : std::vector<std::string>{});
  }

  // The cell must hold the type its column's kind promises; std::get throws
  // std::bad_variant_access otherwise.
  void Add(const TableRow& row) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      Cell cell = columns_[c].cell(row);
      Values& values = values_[c];
      switch (columns_[c].kind) {
        case CellKind::Whole:
          values.whole.push_back(std::get<std::int64_t>(cell));
          break;
        case CellKind::Unsigned:
          values.unsignedWhole.push_back(std::get<std::uint64_t>(cell));
          break;
        case CellKind::Real:
          values.real.push_back(std::get<double>(cell));
          break;
        default:
          values.other.push_back(std::move(cell));
          break;
      }
    }
  }

  // [(name, kind, values, categories)] in the columns' order: kind "int" (an
  // int64 array), "uint" (uint64), "real" (float64), "word" or
  // "number_or_word" (a list of str) or "optional" (a list of int or None).
  py::list ToPython() const {
    py::list list;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const std::vector<Cell>& cells = values_[c].other;
      // Given no base object, py::array_t copies the numbers, so the array may outlive this table.
      const auto array = [&]<typename T>(const std::vector<T>& numbers) {
        return py::object(py::array_t<T>(static_cast<py::ssize_t>(numbers.size()), numbers.data()));
      };
      // The argument serves only to deduce T; its value is not used.
      const auto list_of = [&]<typename T>(T) {
        py::list values;
        for (const Cell& cell : cells) values.append(py::cast(std::get<T>(cell)));
        return py::object(values);
      };
      // Indexed by the numeric value of CellKind, so the names must stay in the order of that
      // enum; a kind added or moved there would otherwise be mislabelled.
      static constexpr const char* kKinds[] = {"int", "uint", "real", "word", "optional", "number_or_word"};
      py::object values;
      switch (columns_[c].kind) {
        case CellKind::Whole:
          values = array(values_[c].whole);
          break;
        case CellKind::Unsigned:
          values = array(values_[c].unsignedWhole);
          break;
        case CellKind::Real:
          values = array(values_[c].real);
          break;
        case CellKind::Word:
        case CellKind::NumberOrWord:
          values = list_of(std::string{});
          break;
        case CellKind::OptionalWhole:
          values = list_of(std::optional<std::int64_t>{});
          break;
      }
      list.append(py::make_tuple(columns_[c].name, kKinds[static_cast<int>(columns_[c].kind)], values, categories_[c]));
    }
    return list;
  }

 private:
  // A column's values, in the vector of its kind: numbers as numbers, not
  // as cells, which would take five times the room in a long run's table.
  struct Values {
    // Only the vector of the column's kind grows; the other three stay empty.
    std::vector<std::int64_t> whole;
    std::vector<std::uint64_t> unsignedWhole;
    std::vector<double> real;
    std::vector<Cell> other;  // words and optional wholes
  };

  // Must be declared before values_: the constructor moves its parameter in here and then sizes
  // values_ from this member.
  std::vector<TableColumn> columns_;
  std::vector<Values> values_;
  std::vector<std::vector<std::string>> categories_;
};

// The long table of populations (opinion_tables.h) built run by run, each
// column an int64 array.
class LongPopulations {
 public:
  // Each population adds one value to all four columns, which keeps them the same length: run 3,
  // round 2, opinion 1 with 40 agents appends 3, 2, 1 and 40.
  void Add(int run, const RunRecord& record) {
    ForEachPopulation(record, [&](std::int64_t round, int opinion, std::int64_t count) {
      for (const auto& [column, value] : {std::pair{0, std::int64_t{run}}, {1, round}, {2, opinion}, {3, count}})
        columns_[column].push_back(value);
    });
  }
  // As Columns::ToPython gives a table.
  py::list ToPython() const {
    py::list list;
    for (std::size_t c = 0; c < columns_.size(); ++c)
      list.append(py::make_tuple(kNames[c], "int", py::array_t<std::int64_t>(py::cast(columns_[c])),
                                 std::vector<std::string>{}));
    return list;
  }

 private:
  // In the order of the column numbers Add uses.
  static constexpr const char* kNames[] = {"run", "round", "opinion", "count"};
  std::array<std::vector<std::int64_t>, 4> columns_;
};

}  // namespace

namespace {

// Fills only the grid; the options are applied later, by the private constructor.
SweepPlan PlanOf(const std::vector<NamedText>& settings) {
  std::vector<GivenSetting> given;
  for (const auto& [name, values] : settings) given.push_back({FindSetting(name), values, name});
  SweepPlan plan;
  plan.grid = GridOf(given);
  return plan;
}

// Tells the private constructor whether the caller named a size, which CheckPoints is then told;
// Replaying passes true instead.
bool GivesSize(const std::vector<NamedText>& settings) {
  return std::ranges::any_of(settings, [](const NamedText& setting) { return setting.first == "size"; });
}

}  // namespace

PythonPlan::PythonPlan(const std::vector<NamedText>& settings, const std::vector<NamedText>& options,
                       const py::object& init)
    : PythonPlan(PlanOf(settings), options, init, GivesSize(settings)) {}

PythonPlan PythonPlan::Replaying(const std::vector<NamedText>& row, const std::vector<NamedText>& options,
                                 const py::object& init) {
  return PythonPlan(ReplayPlan(row, "row"), options, init, true);
}

PythonPlan::PythonPlan(SweepPlan plan, const std::vector<NamedText>& options, const py::object& init, bool sizeGiven)
    : plan_(std::move(plan)) {
  // Options leave what a replayed row gives: stop_on_cycle adds to its stop on cycles.
  for (const auto& [name, value] : options)
    for (const SweepOption& option : SweepOptions())
      if (name == option.name) option.apply(plan_, value);
  // Checked after the options are applied, so that the plan is judged as it will be played.
  CheckSweep(plan_);
  // The fewest opinions are taken over all the sweep's runs, not the shard's alone, so every shard
  // reads the array against the same bound. The start is set before CheckPoints, which is given
  // the whole plan.
  if (!init.is_none()) plan_.start = LatticeFromArray(init, plan_.FewestOpinions({1, plan_.TotalRuns()}), "init");
  // As the runner names a start lattice in its messages.
  CheckPoints(plan_, plan_.Range(), sizeGiven, "(array)");
  // Drawn once and kept, so that later calls for other slices share one base seed. plan_.seed
  // stays empty when the clock gave it, which is how Merge knows that the caller gave none.
  seed_ = plan_.seed ? *plan_.seed : Random::Clocked().Next();
}

std::vector<NamedText> PythonPlan::FirstPointSettings() const { return SettingValues(plan_.PointOf(Runs().first)); }

py::dict PythonPlan::PlayRun(int run) const {
  std::ostringstream log;
  RunRecord record;
  Interruptible interruptible;
  SweepHooks hooks;
  hooks.log = &log;
  hooks.poll = [&] { interruptible.Poll(); };
  // The record is moved out of the hook because it is read after the play has ended.
  hooks.finished = [&](int, const ModelParams&, RunRecord& finished) { record = std::move(finished); };
  SweepPlan plan = plan_;
  plan.keepStarts = true;
  interruptible.Play([&] { PlaySweep(plan, seed_, {run, run}, hooks); });

  const int opinions = record.params.opinionCount;
  py::array_t<std::int32_t> changes(record.rounds);
  py::array_t<std::int32_t> populations({record.rounds + 1, opinions});
  auto changeAt = changes.mutable_unchecked<1>();
  auto populationAt = populations.mutable_unchecked<2>();
  // Round 0 is the start and has no changes, so a run of 3 rounds gives 4 population rows but 3
  // entries in changes. The accessors do not check bounds: these loops must keep to the shapes
  // above.
  for (int round = 0; round <= record.rounds; ++round) {
    const RoundRecord row = record.series[static_cast<std::size_t>(round)];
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
  // The start of a cycle is given only with a positive period; otherwise Python gets None.
  fields["cycle_start"] = record.cycle.period > 0 ? py::object(py::int_(record.cycle.start)) : py::none();
  fields["settled"] = record.settled;
  fields["observables"] = py::none();
  if (plan_.observeRounds) {
    // No categories are worked out here, so a word column would come with an empty list of them.
    Columns table(RoundObservablesColumns(), [](const TableColumn&) { return std::vector<std::string>{}; });
    for (int round = 0; round <= record.rounds; ++round) table.Add({run, record, round});
    fields["observables"] = table.ToPython();
  }
  fields["measures"] = py::none();
  if (plan_.measureFrom > 0) {
    py::dict measures;
    const TableRow row{run, record};
    for (const TableColumn& column : TimeAverageColumns(plan_.grid))
      measures[py::str(column.name)] = std::visit([](const auto& value) { return py::cast(value); }, column.cell(row));
    fields["measures"] = measures;
  }
  return fields;
}

py::tuple PythonPlan::Tables(int first, int last, bool roundsTable, bool populationsTable, bool finals,
                             const py::object& progress, const py::object& poll) const {
  const RunRange shard = plan_.Range();
  // An empty slice is refused too: last must be at least first.
  if (first < shard.first || last > shard.last || last < first)
    throw py::index_error("runs " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                          std::to_string(shard.first) + " to " + std::to_string(shard.last));
  // The shard's runs among first..last: all of them, or every step-th of a dealt shard.
  const RunRange runs{static_cast<int>(shard.FirstFrom(first)), last, shard.step};
  const auto categories = [this](const TableColumn& column) { return Categories(column); };
  Columns summary(SweepSummaryColumns(plan_), categories), rounds(SweepRoundsColumns(plan_), categories);
  LongPopulations populations;
  std::vector<LatticeGrid> finalLattices;
  // Atomic because the progress hook may write it on another thread than the one that reads it in
  // tell.
  std::atomic<int> done = 0;
  Interruptible interruptible;
  SweepHooks hooks;
  hooks.poll = [&] { interruptible.Poll(); };
  // Gathers C++ values only, since making Python objects needs the interpreter's lock; they are
  // made once Play has returned.
  hooks.finished = [&](int run, const ModelParams&, RunRecord& record) {
    summary.Add({run, record});
    if (roundsTable)
      for (int round = 0; round <= record.rounds; ++round) rounds.Add({run, record, round});
    if (populationsTable) populations.Add(run, record);
    // Must come last: the move empties the final lattice, which the summary row above still reads.
    if (finals) finalLattices.push_back(std::move(record.finalLattice));
  };
  hooks.progress = [&](int count) { done = count; };
  // No count equals -1, so the first tell reports even 0 runs done.
  int told = -1;
  // Calls progress only when the count differs from the last one told: ticks that see 0, 3, 3 and
  // 5 report 0, 3 and 5.
  const auto tell = [&] {
    if (progress.is_none() || done == told) return;
    told = done;
    progress(told);
  };
  const auto tick = [&] {
    if (!poll.is_none()) poll();
    tell();
  };
  SweepPlan plan = plan_;
  // The summary needs each run's start and last round only, and the final
  // lattice's observables, which it finds from the final lattice.
  plan.keepRounds = roundsTable || populationsTable;
  // Can only switch observing off: without a rounds table nothing would read those observables.
  plan.observeRounds = plan_.observeRounds && roundsTable;
  interruptible.Play([&] { PlaySweep(plan, seed_, runs, hooks); }, tick);
  // The last runs may finish after the final tick, so the full count is set and told here; if it
  // was already told, tell does nothing.
  done = runs.Count();
  tell();
  py::list lattices;
  for (const LatticeGrid& lattice : finalLattices) lattices.append(ArrayFromLattice(lattice));
  // Without roundsTable the rounds columns still come back, with no rows, while the populations
  // table becomes an empty list.
  return py::make_tuple(summary.ToPython(), rounds.ToPython(), populationsTable ? populations.ToPython() : py::list(),
                        lattices);
}

// Gives each text once, in the order first met: points that give 10, 20 and 10 add 10 and 20 after
// the column's own words.
std::vector<std::string> PythonPlan::Categories(const TableColumn& column) const {
  std::vector<std::string> words = column.words;
  if (column.setting)
    for (std::int64_t point = 0; point < plan_.grid.Size(); ++point)
      if (std::string text = column.setting(plan_.grid.At(point)); std::ranges::find(words, text) == words.end())
        words.push_back(std::move(text));
  return words;
}

std::string PythonPlan::SummaryHeader() const { return CsvHeader(SweepSummaryColumns(plan_)); }

// The qualified name reaches the free function; unqualified, the member would call itself without
// end.
std::string PythonPlan::PopulationsHeader() const { return vestrel::PopulationsHeader(); }

void PythonPlan::Merge(const std::string& out, const std::vector<std::string>& shards) const {
  // Tests the caller's seed, not seed_, which is set even when it came from the clock and so could
  // not match rows written earlier.
  if (!plan_.seed) throw InputError("merge needs the sweep's seed, to check that every row is of the sweep");
  if (shards.empty()) throw InputError("merge: no shards' files to join");
  Interruptible().Play([&] { MergeShards(plan_, *plan_.seed, out, shards); });
}

std::string PythonPlan::RoundsHeader() const { return CsvHeader(SweepRoundsColumns(plan_)); }

}  // namespace vestrel
