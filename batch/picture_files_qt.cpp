#include <QBuffer>
#include <QGuiApplication>
#include <filesystem>
#include <system_error>

#include "batch/atomic_file.h"
#include "batch/batch_error.h"
#include "batch/picture_files.h"
#include "batch/run_pictures.h"
#include "view/fonts.h"

namespace vestrel {
namespace {

// QGuiApplication keeps its arguments for its whole life.
char kProgram[] = "vestrel-batch";
char kPlatformFlag[] = "-platform";
char kOffscreen[] = "offscreen";

// Qt's offscreen platform warns about desktop settings it starts without
// (no runtime directory, for one); none of that concerns drawing into images.
void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void WritePng(const std::filesystem::path& path, const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw BatchError(path.string() + ": cannot encode the picture");
  PendingFile file(path.string());
  file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  file.Finish();
  file.Commit();
}

}  // namespace

struct PictureWriter::Impl {
  std::filesystem::path dir;
  int digits = 4;  // at least, so that the names sort in run order
  int argc = 3;
  char* argv[4] = {kProgram, kPlatformFlag, kOffscreen, nullptr};
  std::unique_ptr<QGuiApplication> application;  // when none ran before
};

PictureWriter::PictureWriter(const std::string& dir, int totalRuns) : impl_(std::make_unique<Impl>()) {
  impl_->dir = dir;
  impl_->digits = std::max<int>(impl_->digits, static_cast<int>(std::to_string(totalRuns).size()));
  std::error_code error;
  std::filesystem::create_directories(impl_->dir, error);
  if (error || !std::filesystem::is_directory(impl_->dir, error))
    throw BatchError(dir + ": cannot write pictures: " + (error ? error.message() : "not a directory"));
  // The pictures need no display: the offscreen platform draws into images.
  if (QGuiApplication::instance() == nullptr) {
    const QtMessageHandler before = qInstallMessageHandler(IgnoreMessage);
    impl_->application = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
    qInstallMessageHandler(before);
  }
  SubstituteFonts();
}

PictureWriter::~PictureWriter() = default;

void PictureWriter::Write(int run, const RunRecord& record, int opinionCount) {
  std::string number = std::to_string(run);
  number.insert(0, number.size() < static_cast<std::size_t>(impl_->digits) ? impl_->digits - number.size() : 0, '0');
  WritePng(impl_->dir / ("run-" + number + "-map.png"), MapPicture(record.finalLattice));
  WritePng(impl_->dir / ("run-" + number + "-chart.png"), ChartPicture(record, opinionCount, record.finalLattice.CellCount()));
}

}  // namespace vestrel
