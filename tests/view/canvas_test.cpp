// The canvas conventions, checked pixel by pixel.

#include "view/canvas.h"

#include <QTest>

#include "view/fonts.h"

namespace vestrel {

// Draws shapes and text through a Canvas into a small image and checks the resulting pixels, often
// as exact lists of points per colour. Qt Test runs init() before each test and each data row, so
// a drawing starts on a white 20 x 20 image. Each test then builds its own Canvas on image_, so a
// change of image size has to come before that. PixelsOf() and Points() list points in the same
// order, which lets their results be compared directly.
class CanvasTest : public QObject {
  Q_OBJECT

 private:
  // Fully opaque, because QImage::pixel() returns alpha 0xff for an RGB32 image and whole QRgb
  // values are compared.
  static constexpr QRgb kWhite = 0xffffffff, kRed = 0xffff0000, kBlue = 0xff0000ff;

  QImage image_{20, 20, QImage::Format_RGB32};

  // The pixels of `image_` of colour `colour`, as a set of points.
  QList<QPoint> PixelsOf(QRgb colour) const {
    QList<QPoint> points;
    // Row by row, then by x, so an expected list must have this order whatever way the shape was
    // drawn.
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (image_.pixel(x, y) == colour) points.append({x, y});
    return points;
  }

  static QList<QPoint> Points(const QRect& rect) {
    QList<QPoint> points;
    // QRect's right() and bottom() lie inside it, hence <=. QRect(9, 1, 6, 6) gives x 9 to 14 and
    // y 1 to 6; a null QRect has right() == -1 and gives no points.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) points.append({x, y});
    return points;
  }

 private slots:
  void init() {
    // A new QImage holds uninitialised pixels, so the fill must follow. Replacing the image also
    // undoes the resizing in the text tests.
    image_ = QImage(20, 20, QImage::Format_RGB32);
    image_.fill(kWhite);
  }

  void RectangleExcludesEndRowAndColumn_data() {
    QTest::addColumn<QRect>("corners");  // (x1, y1) to (x2, y2) as left, top, right, bottom
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<QRect>("interior");
    // A QRect made from two points returns the second one from right() and bottom(), so the test
    // gets x2 and y2 back unchanged. From 8 to 16 without the end is 8 columns, 8 to 15, and the
    // interior is 9 to 14.
    QTest::newRow("map cell") << QRect(QPoint(8, 0), QPoint(16, 8)) << QRect(8, 0, 8, 8) << QRect(9, 1, 6, 6);
    QTest::newRow("wide") << QRect(QPoint(2, 3), QPoint(12, 6)) << QRect(2, 3, 10, 3) << QRect(3, 4, 8, 1);
    QTest::newRow("2 x 2, no interior") << QRect(QPoint(5, 5), QPoint(7, 7)) << QRect(5, 5, 2, 2) << QRect();
    // The right and bottom borders would lie at 39, outside the image, so the interior runs on to
    // the last column and row, 11 to 19.
    QTest::newRow("clipped at the right and bottom")
        << QRect(QPoint(10, 10), QPoint(40, 40)) << QRect(10, 10, 10, 10) << QRect(11, 11, 9, 9);
    QTest::newRow("clipped on all sides") << QRect(QPoint(-3, -3), QPoint(40, 40)) << QRect() << image_.rect();
  }
  void RectangleExcludesEndRowAndColumn() {
    QFETCH(QRect, corners);
    QFETCH(QRect, outline);
    QFETCH(QRect, interior);
    Canvas canvas(image_);
    canvas.SetPenColor(kRed);
    canvas.SetBrushColor(kBlue);
    canvas.Rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());

    QList<QPoint> expectedBlue = Points(interior);
    QList<QPoint> expectedRed;
    // The outline includes its inside, so the border is what is left without the interior. A null
    // interior leaves all of it red.
    for (const QPoint& p : Points(outline))
      if (!interior.contains(p)) expectedRed.append(p);
    QCOMPARE(PixelsOf(kBlue), expectedBlue);
    QCOMPARE(PixelsOf(kRed), expectedRed);
  }

  void PenAndBrushPersist() {
    Canvas canvas(image_);
    canvas.SetPenColor(kRed);
    canvas.SetBrushColor(kBlue);
    canvas.Rectangle(0, 0, 4, 4);
    canvas.Rectangle(10, 10, 14, 14);
    QCOMPARE(image_.pixel(10, 10), kRed);
    QCOMPARE(image_.pixel(11, 11), kBlue);
  }

  void LineStopsBeforeItsEnd_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("right") << QPoint(1, 1) << QPoint(5, 1) << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    // Pixels 5, 4 and 3 are drawn and the end, 2, is not; they are listed in scan order.
    QTest::newRow("left") << QPoint(5, 1) << QPoint(2, 1) << QList<QPoint>{{3, 1}, {4, 1}, {5, 1}};
    QTest::newRow("down") << QPoint(2, 0) << QPoint(2, 3) << QList<QPoint>{{2, 0}, {2, 1}, {2, 2}};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("to itself") << QPoint(4, 4) << QPoint(4, 4) << QList<QPoint>{};
    QTest::newRow("clipped") << QPoint(17, 2) << QPoint(25, 2) << QList<QPoint>{{17, 2}, {18, 2}, {19, 2}};
  }
  void LineStopsBeforeItsEnd() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);
    Canvas canvas(image_);
    canvas.SetPenColor(kRed);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    QCOMPARE(PixelsOf(kRed), pixels);
  }

  void LinesContinueFromTheLastEnd() {
    Canvas canvas(image_);
    canvas.SetPenColor(kRed);
    canvas.MoveTo(1, 1);
    canvas.LineTo(3, 1);
    canvas.LineTo(3, 3);
    // The first line leaves out (3, 1) as its end and the second draws it as its start, so the
    // corner has no gap.
    QCOMPARE(PixelsOf(kRed), (QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {3, 2}}));
  }

  void PolygonOwnsItsOutline() {
    Canvas canvas(image_);
    canvas.SetPenColor(kRed);
    canvas.SetBrushColor(kBlue);
    canvas.Polygon({{2, 2}, {8, 2}, {8, 6}, {2, 6}});
    // Unlike Rectangle(), Polygon() covers its far corner: column 8 and row 6 are border. Of 7 x 5
    // = 35 pixels, 5 x 3 = 15 are brush and 20 are pen.
    const QRect covered(QPoint(2, 2), QPoint(8, 6));
    QList<QPoint> red, blue = Points(covered.adjusted(1, 1, -1, -1));
    for (const QPoint& p : Points(covered))
      if (!blue.contains(p)) red.append(p);
    QCOMPARE(PixelsOf(kRed), red);
    QCOMPARE(PixelsOf(kBlue), blue);
  }

  void TextStandsOnTheBrush() {
    image_ = image_.scaled(120, 40);
    Canvas canvas(image_);
    canvas.SetBrushColor(kBlue);
    canvas.SetFontColor(Qt::black);
    canvas.Font().setFamily("Noto Sans");  // Linux's default, named: Wine has no default font for Qt's own engine
    canvas.Font().setPixelSize(13);
    canvas.TextOut(10, 5, "Round");

    const QRect box(10, 5, QFontMetrics(canvas.Font()).horizontalAdvance("Round"),
                    QFontMetrics(canvas.Font()).height());
    QCOMPARE(image_.pixel(box.topLeft()), kBlue);  // above the capital: the brush
    QCOMPARE(image_.pixel(box.bottomRight()), kBlue);
    QCOMPARE(image_.pixel(9, 5), kWhite);
    QCOMPARE(image_.pixel(10, 4), kWhite);
    QCOMPARE(image_.pixel(box.right() + 1, box.bottom()), kWhite);
    bool dark = false;
    for (const QPoint& p : Points(box)) dark = dark || qGray(image_.pixel(p)) < 64;
    QVERIFY2(dark, "the text's glyphs are drawn in the font colour");
  }

  // Every pixel the text changed lies in the rectangle reported, the ink
  // past a glyph's advance included.
  void TextReportsAllItChanged_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("text");
    QTest::newRow("the chart's axis label") << "Times New Roman" << 13 << "frequency";
    QTest::newRow("the chart's title") << "Times New Roman" << 15 << "Evolution Process";
    QTest::newRow("sans serif") << "Noto Sans" << 13 << "Round yj";
  }
  void TextReportsAllItChanged() {
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(QString, text);
    SubstituteFonts();
    image_ = image_.scaled(160, 40);
    // QImage shares its data until one copy is written, so this keeps the blank picture.
    const QImage before = image_;
    Canvas canvas(image_);
    QRect changed;
    canvas.OnChange([&](const QRect& rect) { changed |= rect; });
    canvas.Font() = PixelFont(family.toUtf8().constData(), pixels, true);
    canvas.SetBrushColor(kWhite);  // the brush of the background: only the glyphs change pixels
    canvas.TextOut(10, 5, text);
    int drawn = 0;
    for (const QPoint& p : Points(image_.rect()))
      if (image_.pixel(p) != before.pixel(p)) {
        ++drawn;
        // The check goes one way: the reported rectangle may be larger than the ink but may not
        // miss a changed pixel.
        QVERIFY2(changed.contains(p), qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
      }
    // If nothing were drawn, the loop above would pass without checking anything.
    QVERIFY(drawn > 0);
  }

  void ReportsWhatChanged() {
    Canvas canvas(image_);
    QList<QRect> changes;
    canvas.OnChange([&](const QRect& rect) { changes.append(rect); });
    canvas.Rectangle(2, 3, 6, 8);
    canvas.Rectangle(15, 15, 30, 30);
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, 4);
    canvas.Polygon({{1, 1}, {3, 1}, {3, 2}});
    // MoveTo() reports nothing, so five calls give four rectangles. The second is clipped from 15
    // x 15 to 5 x 5, and the line's includes its undrawn end (0, 4).
    QCOMPARE(changes, (QList<QRect>{QRect(2, 3, 4, 5), QRect(15, 15, 5, 5), QRect(0, 0, 1, 5), QRect(1, 1, 3, 2)}));
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::CanvasTest)
#include "canvas_test.moc"
