// The lattice map: cell squares, their frames and the whole map.

#include "view/map_view.h"

#include <QTest>

#include "view/opinion_colors.h"

namespace vestrel {

// Paints a map into an in-memory image and checks it pixel by pixel. The tests write opinions into
// lattice_, have map_ draw through canvas_, and read image_ back with At. One object serves all
// the tests, so lattice_ keeps what earlier tests wrote, and a test must set the cells it draws.
class MapViewTest : public QObject {
  Q_OBJECT

 private:
  // The order of these members matters: canvas_ is built from image_, and map_ from canvas_ and
  // lattice_.
  QImage image_{MapWidth, MapHeight, QImage::Format_RGB32};
  Canvas canvas_{image_};
  LatticeGrid lattice_{50, 50};
  MapView map_{canvas_, lattice_};

  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

 private slots:
  // Runs before every data row too. Without it the square of the row before would still stand
  // where white is expected.
  void init() { image_.fill(Qt::white); }

  void CellIsAFramedSquare_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("opinion");
    QTest::newRow("(1, 1) aqua") << 1 << 1 << 1;
    QTest::newRow("(50, 50) blue") << 50 << 50 << 2;
    QTest::newRow("(7, 3) red") << 7 << 3 << 3;
    QTest::newRow("(3, 7) yellow") << 3 << 7 << 4;
    QTest::newRow("(50, 1) green") << 50 << 1 << 5;
  }
  void CellIsAFramedSquare() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, opinion);
    lattice_[x][y] = static_cast<Opinion>(opinion);
    map_.DrawCell(x, y);

    // Lattice coordinates start at 1, pixels at 0: cell (7, 3) covers x 48 to 55 and y 16 to 23.
    const QRect square((x - 1) * 8, (y - 1) * 8, 8, 8);
    for (int py = 0; py < MapHeight; ++py)
      for (int px = 0; px < MapWidth; ++px) {
        const QPoint p(px, py);
        // Shrinking the square by one pixel on each side leaves the 6 x 6 inside in the opinion's
        // colour; the ring around it is the black frame.
        const QColor expected = !square.contains(p)                         ? QColor(Qt::white)
                                : square.adjusted(1, 1, -1, -1).contains(p) ? OpinionColors[opinion]
                                                                            : QColor(Qt::black);
        if (At(px, py) != expected) QFAIL(qPrintable(QString("pixel (%1, %2)").arg(px).arg(py)));
      }
  }

  void MapShowsEveryCell() {
    // A step in x or y changes the remainder, so neighbouring cells differ and a map shifted by
    // one cell fails. Cell (1, 1) gets 1 + 10 % 4 = 3.
    for (int x = 1; x <= 50; ++x)
      for (int y = 1; y <= 50; ++y) lattice_[x][y] = static_cast<Opinion>(1 + (x * 7 + y * 3) % 4);
    map_.DrawMap();
    for (int x = 1; x <= 50; ++x)
      for (int y = 1; y <= 50; ++y) {
        QCOMPARE(At((x - 1) * 8 + 4, (y - 1) * 8 + 4), OpinionColors[lattice_[x][y]]);
        QCOMPARE(At((x - 1) * 8, (y - 1) * 8 + 4), QColor(Qt::black));  // two black lines between cells
        QCOMPARE(At((x - 1) * 8 + 7, (y - 1) * 8 + 4), QColor(Qt::black));
      }
  }

  void CellSizeFitsTheLongerSideIntoTheBox_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QSize>("map");
    QTest::newRow("the window's 50 x 50") << 50 << 50 << 8 << QSize(400, 400);
    QTest::newRow("120 x 120") << 120 << 120 << 3 << QSize(360, 360);
    QTest::newRow("37 x 61") << 37 << 61 << 6 << QSize(222, 366);
    QTest::newRow("1 x 1") << 1 << 1 << 400 << QSize(400, 400);
    QTest::newRow("1000 x 1000, one pixel each") << 1000 << 1000 << 1 << QSize(1000, 1000);
    QTest::newRow("7 x 300") << 7 << 300 << 1 << QSize(7, 300);
  }
  // The expected cells equal 400 divided by the longer side, rounded down but at least 1. For 37 x
  // 61 that is 400 / 61 = 6, a map of 222 x 366; 1000 x 1000 stays at one pixel and outgrows the
  // box.
  void CellSizeFitsTheLongerSideIntoTheBox() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, cell);
    QFETCH(QSize, map);
    QCOMPARE(CellPixels(width, height), cell);
    QCOMPARE(MapSize(width, height), map);
  }

  // Below four pixels a frame would hide the colour: small squares are filled whole.
  void SmallCellsAreFilledWithoutAFrame() {
    // These sides give cells of 3, 2 and 1 pixels.
    for (const int side : {120, 200, 400}) {
      LatticeGrid lattice(side, side);
      for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) lattice[x][y] = static_cast<Opinion>(1 + (x + y) % 2);
      QImage image(MapSize(side, side), QImage::Format_RGB32);
      Canvas canvas(image);
      MapView map(canvas, lattice);
      map.StrategyMap(image.size() + QSize(1, 1));
      map.DrawMap();
      // The loop below goes back from pixel to cell: with 3-pixel cells, px 5 lies in lattice
      // column 5 / 3 + 1 = 2.
      const int cell = CellPixels(side, side);
      for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
          if (image.pixelColor(px, py) != OpinionColors[lattice[px / cell + 1][py / cell + 1]])
            QFAIL(qPrintable(QString("side %1, pixel (%2, %3)").arg(side).arg(px).arg(py)));
    }
  }

  void StrategyMapBlackensTheWholeBox() {
    map_.StrategyMap(QSize(712, 700));
    for (int y = 0; y < MapHeight; ++y)
      for (int x = 0; x < MapWidth; ++x)
        if (At(x, y) != Qt::black) QFAIL(qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::MapViewTest)
#include "map_view_test.moc"
