#include "view/map_view.h"

#include "view/opinion_colors.h"

namespace vestrel {

void MapView::DrawCell(int x, int y) {
  canvas_.SetPenColor(Qt::black);
  canvas_.SetBrushColor(OpinionColors[state_.Lattice[x][y]]);
  const int left = (x - 1) * kCellPixels, top = (y - 1) * kCellPixels;
  canvas_.Rectangle(left, top, left + kCellPixels, top + kCellPixels);
}

void MapView::DrawMap() {
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) DrawCell(x, y);
}

void MapView::StrategyMap(QSize reach) {
  canvas_.SetPenColor(Qt::black);
  canvas_.SetBrushColor(Qt::black);
  canvas_.Rectangle(0, 0, reach.width(), reach.height());
}

}  // namespace vestrel
