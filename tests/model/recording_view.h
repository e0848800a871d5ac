#pragma once
// A RunView and RunHooks that record every call, for asserting on what a
// run reported.

#include <functional>
#include <string>
#include <vector>

#include "model/lattice.h"
#include "model/run_hooks.h"
#include "model/run_view.h"

namespace vestrel {

class RecordingView : public RunView, public RunHooks {
 public:
  void ClearCounters() override { calls.push_back("ClearCounters"); }
  void ShowInitialTally(int k, std::int32_t n) override {
    initialTally[k] = n;
    calls.push_back("ShowInitialTally");
  }
  void ShowTally(int k, std::int32_t n) override {
    tally[k] = n;
    ++tallyCalls;
  }
  void ShowRound(std::int32_t r) override { round = r; }
  void ShowIteration(std::int32_t i) override {
    iteration = i;
    ++iterationCalls;
  }
  void AppendLog(std::string_view line) override { log.emplace_back(line); }
  void StrategyMap() override { calls.push_back("StrategyMap"); }
  void DrawMap() override { calls.push_back("DrawMap"); }
  void DrawCell(int x, int y) override {
    drawnCells.push_back({x, y});
    iterationAtDraw.push_back(iteration);
  }
  void ProcessFrame() override { calls.push_back("ProcessFrame"); }
  void DrawProcess(std::int32_t r) override {
    chartRounds.push_back(r);
    if (onDrawProcess) onDrawProcess(r);
  }

  void RoundEnded(const ModelState& state, const RunState& run) override {
    if (onRoundEnded) onRoundEnded(state, run);
  }

  std::function<void(std::int32_t)> onDrawProcess;                       // a look at the model at each round end
  std::function<void(const ModelState&, const RunState&)> onRoundEnded;  // after the start and each round
  std::vector<std::string> calls;  // counter-row fills and whole-display operations, in order
  std::vector<std::string> log;
  std::vector<std::int32_t> initialTally = std::vector<std::int32_t>(kMostOpinions + 1),
                            tally = std::vector<std::int32_t>(kMostOpinions + 1);
  int tallyCalls = 0;
  std::int32_t round = 0, iteration = 0;
  long iterationCalls = 0;
  std::vector<std::pair<int, int>> drawnCells;
  std::vector<std::int32_t> iterationAtDraw;  // the iteration shown when each cell was drawn
  std::vector<std::int32_t> chartRounds;
};

}  // namespace vestrel
