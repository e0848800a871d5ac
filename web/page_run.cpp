// The page's side of the model: settings read as vestrel-batch reads its
// flags (the same table, the same messages), one run played by the runner's
// own code with the runner's seed, each round handed to the page as it ends,
// and the updates of one round in the order the run plays them.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

#include "experiment/batch_run.h"
#include "experiment/lattice_file.h"
#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/sweep_plan.h"
#include "experiment/sweep_tables.h"
#include "model/input_error.h"
#include "model/presets.h"
#include "model/random.h"
#include "model/run_driver.h"
#include "model/state.h"
#include "view/help_text.h"

namespace vestrel {
namespace {

using emscripten::val;

// `settings`: [name, value] pairs, each name a setting of the runner's
// (its flag without "--") or "seed".
SweepPlan PlanOf(const val& settings) {
  SweepPlan plan;
  std::vector<GivenSetting> given;
  for (const val& pair : emscripten::vecFromJSArray<val>(settings)) {
    const auto name = pair[0].as<std::string>();
    const auto value = pair[1].as<std::string>();
    if (name == "seed") {
      for (const SweepOption& option : SweepOptions())
        if (name == option.name) option.apply(plan, value);
    } else if (const Setting* setting = FindSetting(name)) {
      given.push_back({setting, value, name});
    } else {
      throw InputError("'" + name + "' is not a setting");
    }
  }
  plan.grid = GridOf(given);
  if (plan.TotalRuns() != 1) throw InputError("the page plays one run: give each setting one value, not a list");
  CheckPoints(plan, plan.Range(), true, "");
  return plan;
}

// {error}: what is wrong with `settings`, or "" when a run can play them;
// then also {values}: each setting's value as the table first words it
// (edge=bounded is "on"), by name, for the controls to show.
val CheckSettings(const val& settings) {
  val result = val::object();
  try {
    const ModelParams point = PlanOf(settings).PointOf(1);
    val values = val::object();
    for (const Setting& setting : SettingsTable()) values.set(setting.name, setting.value(point));
    result.set("values", values);
    result.set("error", std::string());
  } catch (const InputError& e) {
    result.set("error", std::string(e.what()));
  }
  return result;
}

// Every setting as the page offers it: [{name, valueForm, help, value}],
// value the default's.
val Settings() {
  val settings = val::array();
  for (const Setting& setting : SettingsTable()) {
    val entry = val::object();
    entry.set("name", setting.name);
    entry.set("valueForm", setting.valueForm);
    entry.set("help", setting.help);
    entry.set("value", setting.value(ModelParams{}));
    settings.call<void>("push", entry);
  }
  return settings;
}

// Thrown by PageWatch once the run has shown the round the page asked for.
struct UntilReached {};

// Hands each round to `onRound(round, changes, populations, lattice, lines)`:
// the lattice row by row from the top, and the log lines written since the
// last round; ends the run after round `until` when it is not negative.
class PageWatch final : public RunWatch {
 public:
  PageWatch(val onRound, std::ostringstream& log, int until) : onRound_(std::move(onRound)), log_(log), until_(until) {}

  void RoundEnded(const LatticeGrid& lattice, const RunRecord& record) override {
    rows_.resize(static_cast<std::size_t>(lattice.CellCount()));
    for (int y = 1; y <= lattice.Height(); ++y)
      for (int x = 1; x <= lattice.Width(); ++x)
        rows_[static_cast<std::size_t>(lattice.IndexOf(x, y) - 1)] = lattice[x][y];
    const RoundRecord& round = record.series.back();
    val populations = val::array();
    for (int k = 1; k <= record.params.opinionCount; ++k) populations.call<void>("push", round.population[k]);
    onRound_(record.rounds, round.changes, populations, val(emscripten::typed_memory_view(rows_.size(), rows_.data())),
             TakeLines());
    if (record.rounds == until_) throw UntilReached{};
  }
  void Finished(const RunRecord&) override {}

  // The log lines written since the last call.
  val TakeLines() {
    val lines = val::array();
    std::istringstream written(log_.str());
    for (std::string line; std::getline(written, line);) lines.call<void>("push", line);
    log_.str("");
    return lines;
  }

 private:
  val onRound_;
  std::ostringstream& log_;
  const int until_;
  std::vector<Opinion> rows_;
};

// The plan of the one seeded run `settings` name; throws InputError.
SweepPlan SeededPlanOf(const val& settings) {
  SweepPlan plan = PlanOf(settings);
  // The page draws a seed when none is given, so that every run can be replayed.
  if (!plan.seed) throw InputError("--seed: the page plays a run only with a seed");
  return plan;
}

// Plays the run `settings` name; returns its last log lines and the files
// vestrel-batch writes for it: the --csv table and the --final lattice; or,
// for settings no run can play, the error that says why. With `until` not
// negative the run ends after that round, with {ended: true} and no files:
// the start (until 0) shown before a run plays.
val PlayPageRun(const val& settings, val onRound, int until) {
  val result = val::object();
  SweepPlan plan;
  try {
    plan = SeededPlanOf(settings);
  } catch (const InputError& e) {
    result.set("error", std::string(e.what()));
    return result;
  }
  std::ostringstream log;
  PageWatch watch(std::move(onRound), log, until);
  RunExtras extras;
  extras.watches = {&watch};
  const ModelParams point = plan.PointOf(1);
  RunRecord record;
  try {
    record = PlayRun(point, plan.SeedOf(*plan.seed, 1, point), nullptr, &log, false, 1, {}, extras);
  } catch (const UntilReached&) {
    result.set("ended", true);
    return result;
  }
  record.baseSeed = *plan.seed;
  const std::vector<TableColumn> columns = SweepRoundsColumns(plan);
  result.set("lines", watch.TakeLines());
  result.set("csv", CsvHeader(columns) + CsvRows(columns, 1, record, true));
  result.set("lattice", FormatLattice(record.finalLattice, record.params.opinionCount));
  return result;
}

// A typed array `type` holding a copy of `values`.
template <typename T>
val CopyOf(const char* type, const std::vector<T>& values) {
  return val::global(type).new_(val(emscripten::typed_memory_view(values.size(), values.data())));
}

// Records the agents that one round updates, in turn, and each one's opinion
// after its update; the rest of what a run shows it leaves unseen.
class UpdatesView final : public RunView {
 public:
  UpdatesView(const ModelState& state, int round) : state_(state), round_(round) {}

  void ShowRound(std::int32_t round) override { shown_ = round; }
  void DrawCell(int x, int y) override {
    if (shown_ != round_) return;
    agents.push_back(state_.Lattice.IndexOf(x, y));
    opinions.push_back(state_.Lattice[x][y]);
  }
  void ClearCounters() override {}
  void ShowInitialTally(int, std::int32_t) override {}
  void ShowTally(int, std::int32_t) override {}
  void ShowIteration(std::int32_t) override {}
  void AppendLog(std::string_view) override {}
  void StrategyMap() override {}
  void DrawMap() override {}
  void ProcessFrame() override {}
  void DrawProcess(std::int32_t) override {}

  std::vector<std::int32_t> agents;  // cell indices, 1-based
  std::vector<Opinion> opinions;     // each agent's opinion after its update

 private:
  const ModelState& state_;
  const int round_;
  std::int32_t shown_ = 0;
};

// Ends a run once round `round` is over.
class EndAfter final : public RunHooks {
 public:
  explicit EndAfter(int round) : round_(round) {}
  void RoundEnded(const ModelState&, const RunState& run) override { ended_ = run.Round >= round_; }
  bool HostEndsRun() override { return ended_; }

 private:
  const int round_;
  bool ended_ = false;
};

// The updates of round `round` of the run `settings` name, one agent after
// another as PlayRun plays them (the same generator, seed and draws):
// {agents, opinions}, cell indices from 1 row by row from the top and each
// one's opinion after its update; none for a synchronous round, whose
// agents all read the round's start; and {reach, euclidean, bounded}: the
// distance up to which agents act on one, in the run's metric, and its edges.
// Or {error}.
val RoundUpdates(const val& settings, int round) {
  val result = val::object();
  try {
    const SweepPlan plan = SeededPlanOf(settings);
    const ModelParams point = plan.PointOf(1);
    ModelState state;
    state.Rng = Random::Seeded(plan.SeedOf(*plan.seed, 1, point));
    UpdatesView view(state, round);
    EndAfter hooks(round);
    RunDriver driver(state, point, view, hooks);
    driver.Run();
    result.set("agents", CopyOf("Int32Array", view.agents));
    result.set("opinions", CopyOf("Uint16Array", view.opinions));
    result.set("reach", ActingRingCount(point));
    result.set("euclidean", point.metric == Metric::Euclidean);
    result.set("bounded", point.bounded);
  } catch (const InputError& e) {
    result.set("error", std::string(e.what()));
  }
  return result;
}

val HelpLines() {
  val lines = val::array();
  for (const char* line : kHelpLines) lines.call<void>("push", std::string(line));
  return lines;
}

val PresetNames() {
  val names = val::array();
  for (const Preset& preset : kPresets) names.call<void>("push", std::string(preset.name));
  return names;
}

}  // namespace
}  // namespace vestrel

EMSCRIPTEN_BINDINGS(vestrel) {
  emscripten::function("checkSettings", &vestrel::CheckSettings);
  emscripten::function("playRun", &vestrel::PlayPageRun);
  emscripten::function("roundUpdates", &vestrel::RoundUpdates);
  emscripten::function("helpLines", &vestrel::HelpLines);
  emscripten::function("presetNames", &vestrel::PresetNames);
  emscripten::function("settings", &vestrel::Settings);
}
