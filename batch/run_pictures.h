#pragma once
// The window's pictures of a finished run, drawn by the window's own drawing
// code into images. A Qt application must exist, with the window's fonts.

#include <QImage>

#include "batch/batch_run.h"

namespace vestrel {

// The map box (400 x 400) as the window shows `lattice`.
QImage MapPicture(const LatticeGrid& lattice);

// The chart box (220 x 350) as the window shows it after the run's last
// round: the empty frame, then the column of every round in turn.
QImage ChartPicture(const RunRecord& record, int opinionCount);

}  // namespace vestrel
