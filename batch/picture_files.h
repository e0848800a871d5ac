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
  // it, and starts Qt on its offscreen platform unless a Qt application
  // runs. `totalRuns` sets how many digits the run numbers in the file names
  // get; no picture of `runs` may be a folder. Throws BatchError when the
  // folder cannot be made or written, or the build has no drawing code.
  PictureWriter(const std::string& dir, int totalRuns, RunRange runs);
  // Removes every staged picture unless committed, and the folder when it
  // made it and it is empty.
  ~PictureWriter() override;
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Stages run-NNNN-map.png and run-NNNN-chart.png.
  void Add(int run, const ModelParams& params, const RunRecord& record) override;
  void Finish() override {}
  void Commit(bool writingThrough) override;

 private:
  std::filesystem::path PathOf(int run, const char* what) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether `name` is one a picture of --png may take: run-N-map.png or run-N-chart.png.
bool IsPictureName(const std::string& name);

}  // namespace vestrel
