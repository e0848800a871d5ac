#pragma once
// The display operations the model reports through. Every call is synchronous:
// what it shows is on screen (or recorded) before it returns. What a host
// records of a run or says to it goes through RunHooks (run_hooks.h).

#include <cstdint>
#include <string_view>

namespace vestrel {

class RunView {
 public:
  virtual ~RunView() = default;

  virtual void ClearCounters() = 0;  // empties the ten counter boxes
  // Every opinion of the run in turn; the window's rows show opinions 1..5.
  virtual void ShowInitialTally(int opinion, std::int32_t n) = 0;  // top row
  virtual void ShowTally(int opinion, std::int32_t n) = 0;         // bottom row
  virtual void ShowRound(std::int32_t round) = 0;
  virtual void ShowIteration(std::int32_t iteration) = 0;
  virtual void AppendLog(std::string_view line) = 0;
  virtual void StrategyMap() = 0;                    // the whole map black
  virtual void DrawMap() = 0;                        // every cell of Lattice
  virtual void DrawCell(int x, int y) = 0;           // one cell of Lattice
  virtual void ProcessFrame() = 0;                   // the empty chart frame
  virtual void DrawProcess(std::int32_t round) = 0;  // the chart column of a round, from Population
  // Whether ShowIteration and DrawCell show anything: a view that shows
  // neither spares a synchronous round the visiting order's swaps when no
  // update needs them.
  virtual bool ShowsEachUpdate() const { return true; }
};

}  // namespace vestrel
