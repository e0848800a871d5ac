#pragma once
// --png: each run's final map and evolution chart as PNG files. Builds
// without the drawing code (no Qt) have the same interface, which refuses.

#include <memory>
#include <string>

#include "batch/batch_run.h"

namespace vestrel {

class PictureWriter {
 public:
  // Makes `dir` when it is missing and starts Qt on its offscreen platform
  // unless a Qt application runs. `totalRuns` sets how many digits the run
  // numbers in the file names get. Throws BatchError when the directory
  // cannot be made or the build has no drawing code.
  PictureWriter(const std::string& dir, int totalRuns);
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Writes run-NNNN-map.png and run-NNNN-chart.png, each under a temporary
  // name first, so neither is ever there half-written.
  void Write(int run, const RunRecord& record, int opinionCount);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vestrel
