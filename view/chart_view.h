#pragma once
// The evolution chart: one 4-pixel column per round in which the opinions'
// populations are stacked as bands, joining into a stacked area chart. All
// agents together stand 250 pixels high: 1 pixel per 10 agents on the
// window's 2500. Rounds 1..100 use columns 1..100, then the columns start
// again at 1; the box shows columns 1..52 whole.

#include <QSize>
#include <cstdint>
#include <span>

#include "view/box_sizes.h"
#include "view/canvas.h"

namespace vestrel {

class ChartView {
 public:
  // A chart of a population of `agents`.
  ChartView(Canvas& canvas, std::int64_t agents) : canvas_(canvas), agents_(agents) {}

  // The empty chart: white box, title, axes and labels. `reach` lies past the
  // box (the window's outer size); the canvas clips the rectangle drawn to it.
  void ProcessFrame(QSize reach);
  // The column of round `round` (>= 1) from the populations of opinions
  // 1..n at its end (`now`) and at the round before (`before`), each indexed
  // from 1 (index 0 unused): the highest opinion on top, each band running
  // from the previous round's population on the left edge to the current one
  // on the right edge.
  void DrawProcess(std::int32_t round, std::span<const std::int32_t> now, std::span<const std::int32_t> before);

 private:
  void DrawAxes();
  int BandEdge(std::int64_t agentsAbove) const;

  Canvas& canvas_;
  std::int64_t agents_;
};

}  // namespace vestrel
