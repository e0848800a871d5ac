#include "drawing/run_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "view/chart_view.h"
#include "view/fonts.h"
#include "view/map_view.h"

namespace vestrel {
namespace {

// The program named in Qt's last words.
const char* gProgram = "vestrel";

// Qt's platforms warn about desktop settings they start without
// (no runtime directory, for one); none of that concerns drawing into
// images. A fatal message ends the program with one line, as any failure.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "%s: Qt: %s\n", gProgram, qPrintable(message));
  std::_Exit(2);
}

// What the window draws past its boxes reaches beyond them: its outer size.
// Any size beyond the box's gives the same picture, as the canvas clips.
QSize PastTheBox(QSize box) { return box + QSize(1, 1); }

}  // namespace

std::shared_ptr<void> StartDrawing(const char* program) {
  static std::weak_ptr<QGuiApplication> started;  // the application made here, while held
  std::shared_ptr<QGuiApplication> application = started.lock();
  if (!application && QGuiApplication::instance() == nullptr) {
    gProgram = program;
    qInstallMessageHandler(QuietMessages);
    // Warnings must not end the program, whatever the environment asks.
    qunsetenv("QT_FATAL_WARNINGS");
    qunsetenv("QT_FATAL_CRITICALS");
    // The application keeps its arguments for its whole life.
    static int argc = 3;
    static std::string name;
    name = program;
    static char platformFlag[] = "-platform";
    static std::string platform;
    platform = kDrawingPlatform;
    static char* argv[] = {nullptr, platformFlag, nullptr, nullptr};
    argv[0] = name.data();
    argv[2] = platform.data();
    UseFreeTypeOnWindows();
    application = std::make_shared<QGuiApplication>(argc, argv);
    started = application;
  }
  SubstituteFonts();
  return application;
}

QImage MapPicture(const LatticeGrid& lattice, int cell) {
  QImage image(MapSize(lattice.Width(), lattice.Height(), cell), QImage::Format_RGB32);
  Canvas canvas(image);
  MapView map(canvas, lattice, cell);
  map.StrategyMap(PastTheBox(image.size()));
  map.DrawMap();
  return image;
}

QImage EmptyChart() {
  QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
  Canvas canvas(image);
  ChartView(canvas, 1).ProcessFrame(PastTheBox(image.size()));
  return image;
}

void DrawChartColumn(QImage& chart, const RunRecord& record, std::int32_t round, int opinionCount,
                     std::int64_t agents) {
  Canvas canvas(chart);
  // The column is drawn from the population at the round's end and at the
  // round before, as the run's round ends left them.
  const auto opinions = static_cast<std::size_t>(opinionCount) + 1;
  ChartView(canvas, agents)
      .DrawProcess(round, std::span(record.series[round].population).first(opinions),
                   std::span(record.series[round - 1].population).first(opinions));
}

QImage ChartPicture(const RunRecord& record, int opinionCount, std::int64_t agents) {
  QImage image = EmptyChart();
  for (std::int32_t round = 1; round < static_cast<std::int32_t>(record.series.size()); ++round)
    DrawChartColumn(image, record, round, opinionCount, agents);
  return image;
}

QImage MovieFrame(const QImage& map, const QImage& chart) {
  QImage frame(map.width() + chart.width(), std::max(map.height(), chart.height()), QImage::Format_RGB32);
  frame.fill(kButtonFace);
  QPainter painter(&frame);
  painter.drawImage(0, 0, map);
  painter.drawImage(map.width(), 0, chart);
  // The chart's panel reaches the frame's foot in its background: both charts draw on white.
  painter.fillRect(map.width(), chart.height(), chart.width(), frame.height() - chart.height(), Qt::white);
  return frame;
}

}  // namespace vestrel
