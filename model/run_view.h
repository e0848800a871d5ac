#pragma once
// The display operations the model reports through. Every call is synchronous:
// what it shows is on screen (or recorded) before it returns.

#include <cstdint>
#include <string_view>

namespace vestrel {

struct ModelState;
struct RunState;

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

  // Called every few thousand agents while a synchronous round works out
  // every agent's leaders, and every million swaps while a round draws its
  // visiting order, before its updates play and ShowIteration is heard, so
  // that a host can look for a stop there too.
  virtual void Busy() {}

  // After each round's end and stop tests, and once after the start (round
  // 0), so a host can record what it needs; the displays above have shown
  // the round already.
  virtual void RoundEnded(const ModelState&, const RunState&) {}
  // Asked after RoundEnded: whether the host ends the run there, beyond the
  // model's stop tests.
  virtual bool HostEndsRun() { return false; }
};

}  // namespace vestrel
