/*
 * Paints the button pictures in code and turns them into icons. A drawing callback runs twice over
 * one key-coloured bitmap, the second time shifted and in greys; GlyphIcon then swaps the key
 * colour for transparency and cuts the halves apart. A picture must leave the bottom-left pixel
 * unpainted, since the key is read from there.
 */
#include "window/glyphs.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <functional>

namespace vestrel {
namespace {

constexpr int kSide = 18;
const QColor kTransparentKey(127, 127, 0);

// Draws `picture` twice: in its colours on the left, in greys on the right.
QImage TwinBitmap(const std::function<void(QPainter&, bool grey)>& picture) {
  QImage bitmap(2 * kSide, kSide, QImage::Format_RGB888);
  bitmap.fill(kTransparentKey);
  QPainter painter(&bitmap);
  picture(painter, false);
  // Moves the origin, so the callback's same coordinates land in the right half.
  painter.translate(kSide, 0);
  picture(painter, true);
  return bitmap;
}

// Grey keeps the weighted brightness: (0, 128, 0) gives 128 * 16 / 32 = 64 in each channel.
QColor Shade(QColor color, bool grey) {
  const int level = qGray(color.rgb());
  return grey ? QColor(level, level, level) : color;
}

}  // namespace

QImage CheckMarkBitmap() {
  return TwinBitmap([](QPainter& painter, bool grey) {
    painter.setPen(QPen(Shade(QColor(0, 128, 0), grey), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 13), QPoint(15, 4)}));
  });
}

QImage DoorBitmap() {
  return TwinBitmap([](QPainter& painter, bool grey) {
    painter.setPen(Shade(Qt::black, grey));
    painter.setBrush(Shade(QColor(255, 255, 255), grey));
    painter.drawRect(4, 1, 10, 15);  // the doorway
    painter.setBrush(Shade(QColor(128, 64, 0), grey));
    painter.drawPolygon(QPolygon({QPoint(4, 1), QPoint(10, 3), QPoint(10, 17), QPoint(4, 16)}));  // the open leaf
    painter.fillRect(8, 9, 1, 2, Shade(QColor(255, 255, 0), grey));                               // the handle
  });
}

QIcon GlyphIcon(const QImage& bitmap) {
  // An RGB888 pixel reads back with alpha 255, as the converted pixels do, so the whole-value
  // comparison below matches.
  const QRgb key = bitmap.pixel(0, bitmap.height() - 1);
  QImage pictures = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pictures.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(pictures.scanLine(y));
    std::replace(line, line + pictures.width(), key, qRgba(0, 0, 0, 0));
  }
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(pictures.copy(0, 0, kSide, kSide)), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(pictures.copy(kSide, 0, kSide, kSide)), QIcon::Disabled);
  return icon;
}

}  // namespace vestrel
