#include "batch/run_pictures.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "view/chart_view.h"
#include "view/fonts.h"
#include "view/map_view.h"

namespace vestrel {
namespace {

// Qt's offscreen platform warns about desktop settings it starts without
// (no runtime directory, for one); none of that concerns drawing into
// images. A fatal message ends the program with one line, as any failure.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "vestrel-batch: Qt: %s\n", qPrintable(message));
  std::_Exit(2);
}

// What the window draws past its boxes reaches beyond them: its outer size.
// Any size beyond the box's gives the same picture, as the canvas clips.
QSize PastTheBox(QSize box) { return box + QSize(1, 1); }

}  // namespace

void StartDrawing() {
  qInstallMessageHandler(QuietMessages);
  if (QGuiApplication::instance() == nullptr) {
    // Warnings must not end the runner, whatever the environment asks.
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    // The application keeps its arguments and lives as long as the process:
    // never destroyed, so no exit-time destructor runs after Qt's own.
    static int argc = 3;
    static char program[] = "vestrel-batch";
    static char platformFlag[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {program, platformFlag, offscreen, nullptr};
    static const auto* application = new QGuiApplication(argc, argv);
    (void)application;
  }
  SubstituteFonts();
}

QImage MapPicture(const LatticeGrid& lattice) {
  QImage image(MapSize(lattice.Width(), lattice.Height()), QImage::Format_RGB32);
  Canvas canvas(image);
  MapView map(canvas, lattice);
  map.StrategyMap(PastTheBox(image.size()));
  map.DrawMap();
  return image;
}

QImage ChartPicture(const RunRecord& record, int opinionCount, std::int64_t agents) {
  QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
  Canvas canvas(image);
  ChartView chart(canvas, agents);
  chart.ProcessFrame(PastTheBox(image.size()));
  // Each round's column is drawn from the population at its end and at the
  // round before, as the run's round ends left them.
  const auto opinions = static_cast<std::size_t>(opinionCount) + 1;
  for (std::size_t round = 1; round < record.series.size(); ++round)
    chart.DrawProcess(static_cast<std::int32_t>(round), std::span(record.series[round].population).first(opinions),
                      std::span(record.series[round - 1].population).first(opinions));
  return image;
}

}  // namespace vestrel
