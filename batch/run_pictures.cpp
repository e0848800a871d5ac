#include "batch/run_pictures.h"

#include <memory>

#include "view/chart_view.h"
#include "view/map_view.h"

namespace vestrel {
namespace {

// What the window draws past its boxes reaches beyond them: its outer size.
// Any size beyond the box's gives the same picture, as the canvas clips.
QSize PastTheBox(QSize box) { return box + QSize(1, 1); }

}  // namespace

QImage MapPicture(const LatticeGrid& lattice) {
  QImage image(MapWidth, MapHeight, QImage::Format_RGB32);
  Canvas canvas(image);
  auto state = std::make_unique<ModelState>();  // too large for the stack
  state->Lattice = lattice;
  MapView map(canvas, *state);
  map.StrategyMap(PastTheBox(image.size()));
  map.DrawMap();
  return image;
}

QImage ChartPicture(const RunRecord& record, int opinionCount) {
  QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
  Canvas canvas(image);
  auto state = std::make_unique<ModelState>();
  state->OpinionCount = static_cast<std::uint8_t>(opinionCount);
  ChartView chart(canvas, *state);
  chart.ProcessFrame(PastTheBox(image.size()));
  // Each round's column is drawn from the population at its end and at the
  // round before, as the run's round ends left them in Population.
  for (std::size_t round = 1; round < record.series.size(); ++round) {
    std::copy(record.series[round].population.begin(), record.series[round].population.end(),
              state->Population[1].begin());
    std::copy(record.series[round - 1].population.begin(), record.series[round - 1].population.end(),
              state->Population[2].begin());
    chart.DrawProcess(static_cast<std::int32_t>(round));
  }
  return image;
}

}  // namespace vestrel
