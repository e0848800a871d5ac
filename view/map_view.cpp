/*
 * Turns lattice cells into canvas squares. DrawMap paints through DrawCell, which shares its cell
 * size rule with MapSize, so an image of that size holds the map exactly.
 */
#include "view/map_view.h"

#include <algorithm>

#include "view/opinion_colors.h"

namespace vestrel {
namespace {

constexpr int kSmallestFramedCell = 4;  // below, a frame would hide the colour

int CellOr(int cell, int width, int height) { return cell > 0 ? cell : CellPixels(width, height); }

}  // namespace

QSize MapSize(int width, int height, int cell) {
  cell = CellOr(cell, width, height);
  return {width * cell, height * cell};
}

void MapView::DrawCell(int x, int y) {
  const int cell = CellOr(cell_, lattice_.Width(), lattice_.Height());
  const QColor colour = OpinionColors[lattice_[x][y]];
  // Rectangle outlines in any case, so a frameless square takes its fill colour as pen.
  canvas_.SetPenColor(cell >= kSmallestFramedCell ? QColor(Qt::black) : colour);
  canvas_.SetBrushColor(colour);
  // Cells count from 1: at 8 pixels, (3, 2) covers x 16..23, y 8..15.
  const int left = (x - 1) * cell, top = (y - 1) * cell;
  canvas_.Rectangle(left, top, left + cell, top + cell);
}

void MapView::DrawMap() {
  for (int x = 1; x <= lattice_.Width(); ++x)
    for (int y = 1; y <= lattice_.Height(); ++y) DrawCell(x, y);
}

void MapView::StrategyMap(QSize reach) {
  canvas_.SetPenColor(Qt::black);
  canvas_.SetBrushColor(Qt::black);
  canvas_.Rectangle(0, 0, reach.width(), reach.height());
}

}  // namespace vestrel
