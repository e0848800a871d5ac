#include "view/canvas.h"

#include <QPainter>
#include <QPolygon>
#include <cstdlib>

namespace vestrel {

void Canvas::Changed(const QRect& rect) {
  const QRect clipped = rect.intersected(image_.rect());
  if (changed_ && !clipped.isEmpty()) changed_(clipped);
}

// Writes straight into the pixels: a map cell is drawn after every agent
// update, and this keeps it to a few dozen stores.
void Canvas::FillClipped(const QRect& rect, QRgb color) {
  const QRect clipped = rect.intersected(image_.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(line + clipped.left(), line + clipped.right() + 1, color);
  }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const QRect area(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
  FillClipped(area.adjusted(1, 1, -1, -1), brush_);
  FillClipped(QRect(x1, y1, x2 - x1, 1), pen_);
  FillClipped(QRect(x1, y2 - 1, x2 - x1, 1), pen_);
  FillClipped(QRect(x1, y1, 1, y2 - y1), pen_);
  FillClipped(QRect(x2 - 1, y1, 1, y2 - y1), pen_);
  Changed(area);
}

void Canvas::LineTo(int x, int y) {
  // Bresenham from the current position, stopping before the end pixel.
  const QPoint from = position_;
  const int dx = std::abs(x - from.x()), sx = from.x() < x ? 1 : -1;
  const int dy = -std::abs(y - from.y()), sy = from.y() < y ? 1 : -1;
  int error = dx + dy;
  int px = from.x(), py = from.y();
  while (px != x || py != y) {
    if (image_.rect().contains(px, py)) reinterpret_cast<QRgb*>(image_.scanLine(py))[px] = pen_;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, px += sx;
    if (twice <= dx) error += dx, py += sy;
  }
  position_ = {x, y};
  Changed(QRect(from, QPoint(x, y)).normalized());
}

void Canvas::TextOut(int x, int y, const QString& text) {
  QPainter painter(&image_);
  painter.setFont(font_);
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect area(x, y, metrics.horizontalAdvance(text), metrics.height());
  painter.fillRect(area, QColor(brush_));
  painter.setPen(fontColor_);
  painter.drawText(x, y + metrics.ascent(), text);
  painter.end();
  // A glyph may reach past its advance (the tail of an italic or bold "y"),
  // so the change covers the ink as well as the filled box.
  Changed(area | metrics.boundingRect(text).translated(x, y + metrics.ascent()));
}

void Canvas::Polygon(std::initializer_list<QPoint> points) {
  const QPolygon polygon{QList<QPoint>(points)};
  QPainter painter(&image_);
  painter.setPen(QPen(QColor(pen_), 0));  // cosmetic: one pixel, end points included
  painter.setBrush(QColor(brush_));
  painter.drawPolygon(polygon);
  painter.end();
  Changed(polygon.boundingRect());
}

}  // namespace vestrel
