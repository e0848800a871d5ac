#pragma once
// The pictures of a finished run, drawn by the window's own drawing code
// into images: at 50 x 50 exactly the window's boxes. A Qt application must
// exist, with the window's fonts.

#include <QImage>
#include <cstdint>

#include "batch/batch_run.h"

namespace vestrel {

// Makes sure a Qt application runs, on the offscreen platform unless one
// ran before, with the window's fonts, and makes Qt's messages quiet but
// for a fatal one, which ends the program with one line. Called on the
// main thread before any picture is drawn.
void StartDrawing();

// The map of `lattice` (MapSize: 400 x 400 at 50 x 50, as the window shows it).
QImage MapPicture(const LatticeGrid& lattice);

// The chart box (220 x 350) as the window shows it after the run's last
// round: the empty frame, then the column of every round in turn, scaled to
// a population of `agents`.
QImage ChartPicture(const RunRecord& record, int opinionCount, std::int64_t agents);

}  // namespace vestrel
