#pragma once
// The lattice map: one square per agent in its opinion's colour. On the
// window's 50 x 50 lattice each square is 8 x 8 pixels with a black frame,
// cell (x, y) at ((x - 1) * 8, (y - 1) * 8), filling the 400 x 400 box; on
// other lattices the squares are as large as fit 400 pixels, at least one
// pixel, framed only while at least 4 pixels wide. A picture may ask for
// squares of another size.

#include <QSize>

#include "model/lattice.h"
#include "view/box_sizes.h"
#include "view/canvas.h"

namespace vestrel {

// The pixel size of the whole map of such a lattice, with squares of `cell`
// pixels, or of CellPixels when 0.
QSize MapSize(int width, int height, int cell = 0);

class MapView {
 public:
  // Draws `lattice`, which must outlive the view; its size may change between
  // calls. Its squares are `cell` pixels wide, or CellPixels when 0.
  MapView(Canvas& canvas, const LatticeGrid& lattice, int cell = 0) : canvas_(canvas), lattice_(lattice), cell_(cell) {}

  // Cell (x, y) of the lattice.
  void DrawCell(int x, int y);
  // Every cell, column by column.
  void DrawMap();
  // The whole map black: a black rectangle out to `reach`, which lies past
  // the box (the window's outer size), clipped by the canvas.
  void StrategyMap(QSize reach);

 private:
  Canvas& canvas_;
  const LatticeGrid& lattice_;
  int cell_;
};

}  // namespace vestrel
