#include <QBuffer>
#include <filesystem>

#include "batch/batch_error.h"
#include "batch/output_folder.h"
#include "batch/picture_files.h"
#include "batch/run_pictures.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<StagedFile> StagedPng(const fs::path& path, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw BatchError(path.string() + ": cannot encode the picture");
  auto file = std::make_unique<StagedFile>(path.string());
  file->Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  file->Finish();
  return file;
}

}  // namespace

struct PictureWriter::Impl {
  Impl(const std::string& dir, int totalRuns, RunRange runs)
      : folder("pictures", dir, totalRuns, runs, {"-map.png", "-chart.png"}), drawing(StartDrawing("vestrel-batch")) {}
  OutputFolder folder;
  std::shared_ptr<void> drawing;
};

PictureWriter::PictureWriter(const std::string& dir, int totalRuns, RunRange runs)
    : impl_(std::make_unique<Impl>(dir, totalRuns, runs)) {}

PictureWriter::~PictureWriter() = default;

void PictureWriter::Add(int run, const ModelParams& params, const RunRecord& record) {
  impl_->folder.Stage(StagedPng(impl_->folder.FileOf(run, "-map.png"), MapPicture(record.finalLattice)));
  impl_->folder.Stage(StagedPng(impl_->folder.FileOf(run, "-chart.png"),
                                ChartPicture(record, params.opinionCount, record.finalLattice.CellCount())));
}

void PictureWriter::Commit(bool writingThrough) { impl_->folder.Commit(writingThrough); }

}  // namespace vestrel
