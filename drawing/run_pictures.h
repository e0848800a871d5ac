#pragma once
// The pictures of a finished run, drawn by the window's own drawing code
// into images: at 50 x 50 exactly the window's boxes. A Qt application must
// exist, with the window's fonts.

#include <QImage>
#include <cstdint>
#include <memory>

#include "experiment/batch_run.h"
#include "view/fonts.h"

namespace vestrel {

// The Qt platform pictures are drawn on: one that needs no display and draws
// with the system's fonts as the window does. On Windows the offscreen one
// looks for fonts in Qt's own folder only, which no deployed program has,
// and draws boxes for letters; Windows' own needs no display there.
#ifdef _WIN32
inline constexpr const char* kDrawingPlatform = kFreeTypePlatform;
#else
inline constexpr const char* kDrawingPlatform = "offscreen";
#endif

// Makes sure a Qt application runs, with the window's fonts, while the
// handle returned is held. Unless one runs already, starts one on
// kDrawingPlatform, its messages quiet but for a fatal one, which ends
// `program` with one line; the last handle's release ends it. Called on the
// main thread before any picture is drawn.
std::shared_ptr<void> StartDrawing(const char* program);

// The map of `lattice` (MapSize: 400 x 400 at 50 x 50, as the window shows
// it), or with squares of `cell` pixels when not 0.
QImage MapPicture(const LatticeGrid& lattice, int cell = 0);

// The chart box (220 x 350) as the window shows it after the run's last
// round: the empty frame, then the column of every round in turn, scaled to
// a population of `agents`.
QImage ChartPicture(const RunRecord& record, int opinionCount, std::int64_t agents);

// The chart box before the first round: white, with title, axes and labels.
// Its text needs the thread that started drawing; the columns drawn onto
// it need none, so a copy may take them on any thread.
QImage EmptyChart();
// Draws the column of round `round` (>= 1) of `record` onto `chart`.
void DrawChartColumn(QImage& chart, const RunRecord& record, std::int32_t round, int opinionCount, std::int64_t agents);

// The window's button face, behind whatever a picture leaves bare.
inline constexpr QRgb kButtonFace = qRgb(239, 239, 239);
// A movie frame: `map` with `chart` to its right, top edges aligned; below
// a shorter chart white, the chart's background, below a shorter map button face.
QImage MovieFrame(const QImage& map, const QImage& chart);

}  // namespace vestrel
