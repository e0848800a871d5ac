#pragma once
// The runner's display: there is nothing to draw, so every operation is empty
// except the log, whose lines go to a stream when one is given.

#include <ostream>

#include "model/run_view.h"

namespace vestrel {

class LogView final : public RunView {
 public:
  explicit LogView(std::ostream* out) : out_(out) {}

  void AppendLog(std::string_view line) override {
    if (out_ != nullptr) *out_ << line << '\n';
  }
  void ClearCounters() override {}
  void ShowInitialTally(int, std::int32_t) override {}
  void ShowTally(int, std::int32_t) override {}
  void ShowRound(std::int32_t) override {}
  void ShowIteration(std::int32_t) override {}
  void StrategyMap() override {}
  void DrawMap() override {}
  void DrawCell(int, int) override {}
  void ProcessFrame() override {}
  void DrawProcess(std::int32_t) override {}

 private:
  std::ostream* out_;
};

}  // namespace vestrel
