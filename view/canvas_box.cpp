#include "view/canvas_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <utility>

namespace vestrel {

CanvasBox::CanvasBox(QSize size, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32), canvas_(image_) {
  image_.fill(palette().color(QPalette::Window));
  setFixedSize(size);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole box
  canvas_.OnChange([this](const QRect& rect) { ShowChange(rect); });
}

void CanvasBox::ShowChange(const QRect& rect) {
  if (painting_ || !isVisible()) return;  // the coming paint shows the whole picture
  // A synchronous repaint from inside any box's paint event would recurse
  // into the window's painting, so the change waits for the next paint.
  if (boxesPainting_ > 0)
    update(rect);
  else
    repaint(rect);
}

void CanvasBox::paintEvent(QPaintEvent* event) {
  painting_ = true;
  ++boxesPainting_;
  if (firstPaint_) std::exchange(firstPaint_, nullptr)();
  QPainter(this).drawImage(event->rect(), image_, event->rect());
  --boxesPainting_;
  painting_ = false;
}

}  // namespace vestrel
