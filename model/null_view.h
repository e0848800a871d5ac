#pragma once
// A display that shows nothing: for hosts without a screen, which override
// only the operations they care about (and ShowsEachUpdate too, if those
// are ShowIteration or DrawCell).

#include "model/run_view.h"

namespace vestrel {

class NullView : public RunView {
 public:
  void ClearCounters() override {}
  void ShowInitialTally(int, std::int32_t) override {}
  void ShowTally(int, std::int32_t) override {}
  void ShowRound(std::int32_t) override {}
  void ShowIteration(std::int32_t) override {}
  void AppendLog(std::string_view) override {}
  void StrategyMap() override {}
  void DrawMap() override {}
  void DrawCell(int, int) override {}
  void ProcessFrame() override {}
  void DrawProcess(std::int32_t) override {}
  bool ShowsEachUpdate() const override { return false; }
};

}  // namespace vestrel
