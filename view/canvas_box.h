#pragma once
// A fixed-size box on screen that keeps its picture in an image and shows
// every canvas operation before the operation returns.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "view/canvas.h"

namespace vestrel {

class CanvasBox : public QWidget {
 public:
  CanvasBox(QSize size, QWidget* parent);

  Canvas& Draw() { return canvas_; }
  const QImage& Picture() const { return image_; }

  // Runs when the platform asks for the box to be repainted (first show,
  // uncovering, restoring, resizing), before the picture is shown; never for
  // the repaints the box's own drawing asks for.
  void OnPlatformPaint(std::function<void()> handler) { platformPaint_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowChange(const QRect& rect);

  QImage image_;
  Canvas canvas_;
  std::function<void()> platformPaint_;
  QRegion ownPending_;  // drawn here, not yet shown
  bool painting_ = false;
  static inline int boxesPainting_ = 0;  // boxes inside their paint event
};

}  // namespace vestrel
