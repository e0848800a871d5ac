#pragma once
// The progress line the runner keeps redrawing on a terminal while runs go on.

#include <chrono>
#include <ostream>
#include <string>

namespace vestrel {

// "runs 37 of 200, 12.5 runs/s, 0:13 left" after `seconds` of work; no rate
// or time left before the first run is done.
std::string ProgressText(int done, int total, double seconds);

class Progress {
 public:
  // Draws on `out` when `shown`; otherwise does nothing at all.
  Progress(std::ostream& out, bool shown, int total);

  // Redraws the line, at most a few times a second.
  void Update(int done);
  // Removes the line, so that other output can start on a clean line.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;

  std::ostream& out_;
  const bool shown_;
  const int total_;
  const Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  std::size_t width_ = 0;  // of the line on screen; 0 when none is
};

}  // namespace vestrel
