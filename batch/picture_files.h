#pragma once
// --png: each run's final map and evolution chart as PNG files. Builds
// without the drawing code (no Qt) have the same interface, which refuses.

#include <filesystem>
#include <memory>
#include <string>

#include "batch/run_output.h"
#include "batch/shard.h"

namespace vestrel {

class PictureWriter final : public RunOutput {
 public:
  // Makes `dir` when it is missing, checks that pictures can be written into
  // it (see OutputFolder), and starts Qt (StartDrawing). Throws BatchError
  // when the folder cannot be made or written, or the build has no drawing
  // code.
  PictureWriter(const std::string& dir, int totalRuns, RunRange runs);
  ~PictureWriter() override;
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Stages run-NNNN-map.png and run-NNNN-chart.png.
  void Add(int run, const ModelParams& params, const RunRecord& record) override;
  void Finish() override {}
  void Commit(bool writingThrough) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vestrel
