#pragma once
// The evolution chart: one 4-pixel column per round in which the opinions'
// populations are stacked as bands, 1 pixel per 10 agents, joining into a
// stacked area chart. Rounds 1..100 use columns 1..100, then the columns
// start again at 1; the box shows columns 1..52 whole.

#include <QSize>
#include <cstdint>

#include "model/state.h"
#include "view/canvas.h"

namespace vestrel {

inline constexpr int ChartWidth = 220;
inline constexpr int ChartHeight = 350;

class ChartView {
 public:
  ChartView(Canvas& canvas, const ModelState& state) : canvas_(canvas), state_(state) {}

  // The empty chart: white box, title, axes and labels. `reach` lies past the
  // box (the window's outer size); the canvas clips the rectangle drawn to it.
  void ProcessFrame(QSize reach);
  // The column of round `round` (>= 1) from Population: the highest opinion
  // on top, each band running from the previous round's population on the
  // left edge to the current one on the right edge.
  void DrawProcess(std::int32_t round);

 private:
  void DrawAxes();

  Canvas& canvas_;
  const ModelState& state_;
};

}  // namespace vestrel
