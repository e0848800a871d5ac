// A canvas box on screen: drawing is shown before the call returns, and the
// platform-paint handler runs for the platform's repaints only and leaves
// the whole box showing its new picture.

#include "view/canvas_box.h"

#include <QScreen>
#include <QTest>

namespace vestrel {

class CanvasBoxTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  CanvasBox* box_ = nullptr;
  int platformPaints_ = 0;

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
    platformPaints_ = 0;
    // Like the map: every platform repaint draws a new picture over the whole box.
    box_->OnPlatformPaint([this] {
      ++platformPaints_;
      box_->Draw().SetBrushColor(platformPaints_ % 2 ? Qt::green : Qt::red);
      box_->Draw().SetPenColor(Qt::black);
      box_->Draw().Rectangle(0, 0, 1000, 1000);
    });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCoreApplication::processEvents();
  }

  void FirstShowRunsThePlatformPaint() {
    QVERIFY(platformPaints_ >= 1);
    QCOMPARE(OnScreen(), box_->Picture());
  }

  void DrawingIsOnScreenBeforeTheCallReturns() {
    const int before = platformPaints_;
    box_->Draw().SetPenColor(Qt::blue);
    box_->Draw().SetBrushColor(Qt::yellow);
    box_->Draw().Rectangle(10, 10, 18, 18);
    const QImage shown = OnScreen();
    QCOMPARE(shown.pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(14, 14), QColor(Qt::yellow));
    QCoreApplication::processEvents();
    QCOMPARE(platformPaints_, before);  // our own repaints never run the handler
  }

  void PartialPlatformRepaintShowsTheWholeNewPicture() {
    const int before = platformPaints_;
    box_->update(QRect(0, 0, 10, 10));  // as when a corner of the box is uncovered
    QCoreApplication::processEvents();
    QCOMPARE(platformPaints_, before + 1);
    QTRY_COMPARE(OnScreen(), box_->Picture());  // the rest of the box follows in later paints
    QCoreApplication::processEvents();
    QCOMPARE(platformPaints_, before + 1);  // showing the rest did not run it again
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::CanvasBoxTest)
#include "canvas_box_test.moc"
