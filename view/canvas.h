#pragma once
// A drawing surface with the conventions the map and the chart rely on. It
// draws into a QImage it does not own; a box on screen (CanvasBox) or a plain
// image for a picture file can stand behind it.
//
// Pen colour, brush colour, font and font colour persist from one operation
// to the next. Everything is clipped to the image.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <initializer_list>

#include "view/fonts.h"

namespace vestrel {

class Canvas {
 public:
  explicit Canvas(QImage& image) : image_(image) {}

  // Called with the rectangle an operation may have changed, already clipped
  // to the image; a screen box uses it to show the change at once.
  void OnChange(std::function<void(const QRect&)> changed) { changed_ = std::move(changed); }

  void SetPenColor(QColor color) { pen_ = color.rgb(); }
  void SetBrushColor(QColor color) { brush_ = color.rgb(); }
  QFont& Font() { return font_; }
  void SetFontColor(QColor color) { fontColor_ = color; }

  // Outlined with the 1-pixel pen, filled with the brush; covers columns
  // x1..x2-1 and rows y1..y2-1.
  void Rectangle(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { position_ = {x, y}; }
  // A pen line from the current position up to, not including, (x, y),
  // which becomes the current position.
  void LineTo(int x, int y);
  // `text` in the font, its top-left corner at (x, y), on the brush colour.
  void TextOut(int x, int y, const QString& text);
  // Filled with the brush and outlined with the pen; the outline's pixels
  // belong to the polygon.
  void Polygon(std::initializer_list<QPoint> points);

  const QImage& Image() const { return image_; }

 private:
  void FillClipped(const QRect& rect, QRgb color);
  void Changed(const QRect& rect);

  QImage& image_;
  QRgb pen_ = qRgb(0, 0, 0);
  QRgb brush_ = qRgb(255, 255, 255);
  QFont font_ = HintedAsOnLinux(QFont());
  QColor fontColor_ = Qt::black;
  QPoint position_;
  std::function<void(const QRect&)> changed_;
};

}  // namespace vestrel
