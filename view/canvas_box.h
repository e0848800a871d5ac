#pragma once
// A fixed-size box on screen that keeps its picture in an image and shows
// every canvas operation before the operation returns.

#include <QImage>
#include <QWidget>
#include <functional>

#include "view/canvas.h"

namespace vestrel {

class CanvasBox : public QWidget {
 public:
  CanvasBox(QSize size, QWidget* parent);

  Canvas& Draw() { return canvas_; }
  const QImage& Picture() const { return image_; }

  // Runs once, when the box is first painted, before its picture is shown.
  // Every later repaint (uncovering, restoring, resizing) shows the picture
  // as it is.
  void OnFirstPaint(std::function<void()> handler) { firstPaint_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowChange(const QRect& rect);

  QImage image_;
  Canvas canvas_;
  std::function<void()> firstPaint_;
  bool painting_ = false;
  static inline int boxesPainting_ = 0;  // boxes inside their paint event
};

}  // namespace vestrel
