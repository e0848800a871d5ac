// A canvas box on screen: drawing is shown before the call returns, the
// first-paint handler runs once, and later repaints show the picture as it is.

#include "view/canvas_box.h"

#include <QScreen>
#include <QTest>

namespace vestrel {

class CanvasBoxTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  CanvasBox* box_ = nullptr;
  int firstPaints_ = 0;

  // What the screen shows of the box now, without letting events run.
  QImage OnScreen() const {
    const QPoint origin = box_->mapTo(window_.get(), QPoint(0, 0));
    return window_->screen()
        ->grabWindow(window_->winId(), origin.x(), origin.y(), box_->width(), box_->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 150);
    box_ = new CanvasBox(QSize(100, 80), window_.get());
    box_->move(30, 20);
    firstPaints_ = 0;
    // Like the map: the first paint draws a picture over the whole box.
    box_->OnFirstPaint([this] {
      ++firstPaints_;
      box_->Draw().SetBrushColor(Qt::green);
      box_->Draw().SetPenColor(Qt::black);
      box_->Draw().Rectangle(0, 0, 1000, 1000);
    });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::processEvents();
  }

  void FirstShowRunsTheHandlerOnce() {
    QCOMPARE(firstPaints_, 1);
    QCOMPARE(box_->Picture().pixelColor(50, 40), QColor(Qt::green));
    QCOMPARE(OnScreen(), box_->Picture());
  }

  void DrawingIsOnScreenBeforeTheCallReturns() {
    box_->Draw().SetPenColor(Qt::blue);
    box_->Draw().SetBrushColor(Qt::yellow);
    box_->Draw().Rectangle(10, 10, 18, 18);
    const QImage shown = OnScreen();
    QCOMPARE(shown.pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(14, 14), QColor(Qt::yellow));
    QCoreApplication::processEvents();
    QCOMPARE(firstPaints_, 1);  // our own repaints never run the handler
  }

  // Hiding and showing, resizing and repainting the window show the box's
  // picture as it is, the drawing since the first paint included.
  void LaterRepaintsShowThePictureAsItIs() {
    box_->Draw().SetBrushColor(Qt::yellow);
    box_->Draw().Rectangle(10, 10, 18, 18);
    const QImage picture = box_->Picture();
    window_->hide();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(300, 250);
    window_->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(firstPaints_, 1);
    QCOMPARE(box_->Picture(), picture);
    QCOMPARE(OnScreen(), picture);
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::CanvasBoxTest)
#include "canvas_box_test.moc"
