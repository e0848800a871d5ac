#pragma once
// --chart all: the whole run's population shares as a stacked area chart,
// opinion 1 at the bottom and the highest on top in the window's colours,
// with a round axis and a share axis numbered at their ticks and a legend
// naming the opinions. The window's chart shows the last 100 rounds without
// numbers; this one is for talks and papers. A Qt application must exist,
// with the window's fonts.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "batch/picture_style.h"
#include "experiment/batch_run.h"

namespace vestrel {

inline constexpr QSize kSharesChartSize{kWholeRunChartWidth, kWholeRunChartHeight};

// Where the bands lie in the picture. Column i of it (0 at its left edge)
// shows the shares at round (i + 0.5) * R / width, between two rounds by
// linear interpolation, for a run of R rounds (R = 1 for a start alone):
// round 0 at the left edge and round R at the right. Share 0 is the bottom
// edge and share 1 the top.
QRect SharesPlotArea();

// The chart of every round in `record`'s series, which holds round 0 (the
// start) at least and opinions 1..opinionCount, `agents` of them together
// in every round.
QImage SharesChart(const RunRecord& record, int opinionCount, std::int64_t agents);

}  // namespace vestrel
