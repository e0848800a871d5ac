#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "batch/batch_error.h"
#include "batch/picture_files.h"
#include "batch/run_pictures.h"
#include "view/fonts.h"

namespace vestrel {
namespace {

namespace fs = std::filesystem;

// QGuiApplication keeps its arguments for its whole life.
char kProgram[] = "vestrel-batch";
char kPlatformFlag[] = "-platform";
char kOffscreen[] = "offscreen";

// Qt's offscreen platform warns about desktop settings it starts without
// (no runtime directory, for one); none of that concerns drawing into
// images. A fatal message ends the program with one line, as any failure.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "vestrel-batch: Qt: %s\n", qPrintable(message));
  std::_Exit(2);
}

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
  fs::path dir;
  bool madeDir = false;
  int digits = 4;  // at least, so that the names sort in run order
  int argc = 3;
  char* argv[4] = {kProgram, kPlatformFlag, kOffscreen, nullptr};
  std::unique_ptr<QGuiApplication> application;  // when none ran before
  std::vector<std::unique_ptr<StagedFile>> staged;
  bool committed = false;
};

PictureWriter::PictureWriter(const std::string& dir, int totalRuns, RunRange runs) : impl_(std::make_unique<Impl>()) {
  if (dir.empty()) throw BatchError("--png: empty path");
  impl_->dir = FollowLinks(dir);
  impl_->digits = std::max<int>(impl_->digits, static_cast<int>(std::to_string(totalRuns).size()));
  std::error_code error;
  if (!fs::exists(impl_->dir, error)) {
    impl_->madeDir = fs::create_directories(impl_->dir, error);
    if (error) throw BatchError(dir + ": cannot make the pictures folder: " + error.message());
  }
  if (!fs::is_directory(impl_->dir, error)) throw BatchError(dir + ": cannot write pictures: not a folder");
  {
    // A staged file made and dropped: the folder takes pictures, or says why not.
    const StagedFile probe((impl_->dir / ".vestrel-probe").string());
  }
  for (int run = runs.first; run <= runs.last && run > 0; ++run)
    for (const char* what : {"map", "chart"})
      if (fs::is_directory(PathOf(run, what), error)) throw BatchError(PathOf(run, what).string() + ": is a directory");
  // The pictures need no display: the offscreen platform draws into images.
  qInstallMessageHandler(QuietMessages);
  if (QGuiApplication::instance() == nullptr) {
    // Warnings must not end the runner, whatever the environment asks.
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    impl_->application = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
  }
  SubstituteFonts();
}

PictureWriter::~PictureWriter() {
  if (impl_->committed) return;
  impl_->staged.clear();  // each removes its staging file
  std::error_code ignored;
  if (impl_->madeDir && fs::is_empty(impl_->dir, ignored)) fs::remove(impl_->dir, ignored);
}

fs::path PictureWriter::PathOf(int run, const char* what) const {
  std::string number = std::to_string(run);
  number.insert(0, number.size() < static_cast<std::size_t>(impl_->digits) ? impl_->digits - number.size() : 0, '0');
  return impl_->dir / ("run-" + number + "-" + what + ".png");
}

void PictureWriter::Add(int run, const ModelParams& params, const RunRecord& record) {
  impl_->staged.push_back(StagedPng(PathOf(run, "map"), MapPicture(record.finalLattice)));
  impl_->staged.push_back(StagedPng(PathOf(run, "chart"),
                                    ChartPicture(record, params.opinionCount, record.finalLattice.CellCount())));
}

void PictureWriter::Commit(bool writingThrough) {
  for (const auto& file : impl_->staged)
    if (file->WritesThrough() == writingThrough) file->Commit();
  if (!writingThrough) impl_->committed = true;
}

}  // namespace vestrel
