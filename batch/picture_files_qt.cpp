/*
 * Encodes a run's final map and chart as PNG in memory and stages both in the output folder as the
 * run is added. Nothing is left for Finish; Commit hands over to the folder, which holds the
 * staged files until then.
 */
#include <QBuffer>
#include <filesystem>

#include "model/input_error.h"
#include "batch/output_folder.h"
#include "batch/picture_files.h"
#include "batch/run_pictures.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// The picture is encoded in full before the staged file is made, so a failed encoding throws
// without creating one.
std::unique_ptr<StagedFile> StagedPng(const fs::path& path, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw InputError(path.string() + ": cannot encode the picture");
  auto file = std::make_unique<StagedFile>(path.string());
  file->Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  file->Finish();
  return file;
}

class Pictures final : public RunOutput {
 public:
  Pictures(const std::string& dir, int totalRuns, RunRange runs)
      : folder_("pictures", dir, totalRuns, runs, {"-map.png", "-chart.png"}),
        drawing_(StartDrawing("vestrel-batch")) {}

  void Add(int run, const ModelParams& params, const RunRecord& record) override {
    folder_.Stage(StagedPng(folder_.FileOf(run, "-map.png"), MapPicture(record.finalLattice)));
    folder_.Stage(StagedPng(folder_.FileOf(run, "-chart.png"),
                            ChartPicture(record, params.opinionCount, record.finalLattice.CellCount())));
  }
  void Finish() override {}
  void Commit(bool writingThrough) override { folder_.Commit(writingThrough); }

 private:
  // Declared before drawing_ and so constructed first: a folder that is refused throws before
  // StartDrawing is called.
  OutputFolder folder_;
  std::shared_ptr<void> drawing_;
};

}  // namespace

std::unique_ptr<RunOutput> PictureOutput(const std::string& dir, int totalRuns, RunRange runs) {
  return std::make_unique<Pictures>(dir, totalRuns, runs);
}

}  // namespace vestrel
