#pragma once
// The lattice map: one 8 x 8 square per agent in its opinion's colour, with
// a black frame, cell (x, y) at ((x - 1) * 8, (y - 1) * 8).

#include <QSize>

#include "model/state.h"
#include "view/canvas.h"

namespace vestrel {

inline constexpr int MapWidth = 400;
inline constexpr int MapHeight = 400;
inline constexpr int kCellPixels = MapWidth / kSide;

class MapView {
 public:
  MapView(Canvas& canvas, const ModelState& state) : canvas_(canvas), state_(state) {}

  // Cell (x, y) of the lattice, x and y in 1..50.
  void DrawCell(int x, int y);
  // Every cell, column by column.
  void DrawMap();
  // The whole map black: a black rectangle out to `reach`, which lies past
  // the box (the window's outer size), clipped by the canvas.
  void StrategyMap(QSize reach);

 private:
  Canvas& canvas_;
  const ModelState& state_;
};

}  // namespace vestrel
