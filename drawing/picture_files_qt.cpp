/*
 * Draws a run's final map and chart, encodes each as a PNG in memory and stages both files as soon
 * as the run is added. Finish therefore has nothing to do, and Collect passes the staged files on
 * to the commit list.
 */
#include <QBuffer>
#include <filesystem>

#include "batch/output_folder.h"
#include "drawing/picture_files.h"
#include "drawing/run_pictures.h"
#include "drawing/shares_chart.h"
#include "model/input_error.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// The picture is encoded before the staged file is created, so a failed encoding throws without
// leaving one behind.
std::unique_ptr<StagedFile> StagedPng(const fs::path& path, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw InputError(path.string() + ": cannot encode the picture");
  auto file = std::make_unique<StagedFile>(path.string());
  // The length is given explicitly because PNG data contains zero bytes.
  file->Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  file->Finish();
  return file;
}

class Pictures final : public RunOutput {
 public:
  Pictures(const FolderPlan& plan, PictureStyle style)
      : folder_("pictures", plan, {"-map\\.png", "-chart\\.png"}),
        style_(style),
        drawing_(StartDrawing("vestrel-batch")) {}

  void Add(int run, const ModelParams& params, const RunRecord& record) override {
    // Each cell counts as one agent, so a 50 x 50 lattice scales the chart to 2500.
    const std::int64_t agents = record.finalLattice.CellCount();
    folder_.Stage(StagedPng(folder_.FileOf(run, "-map.png"), MapPicture(record.finalLattice, style_.cell)));
    folder_.Stage(StagedPng(folder_.FileOf(run, "-chart.png"),
                            style_.wholeRunChart ? SharesChart(record, params.opinionCount, agents)
                                                 : ChartPicture(record, params.opinionCount, agents)));
  }
  bool ReadsEveryRound() const override { return true; }  // the chart
  void Finish() override {}
  void Collect(CommitList& commit) override { folder_.Collect(commit); }

 private:
  OutputFolder folder_;
  PictureStyle style_;
  // Holding this handle keeps the Qt application alive for as long as runs may be added.
  std::shared_ptr<void> drawing_;
};

}  // namespace

std::unique_ptr<RunOutput> PictureOutput(const FolderPlan& plan, PictureStyle style) {
  return std::make_unique<Pictures>(plan, style);
}

}  // namespace vestrel
