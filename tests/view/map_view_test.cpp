// The lattice map: cell squares, their frames and the whole map.

#include "view/map_view.h"

#include <QTest>

#include "view/opinion_colors.h"

namespace vestrel {

class MapViewTest : public QObject {
  Q_OBJECT

 private:
  QImage image_{MapWidth, MapHeight, QImage::Format_RGB32};
  Canvas canvas_{image_};
  ModelState state_;
  MapView map_{canvas_, state_};

  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

 private slots:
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
    state_.Lattice[x][y] = static_cast<Opinion>(opinion);
    map_.DrawCell(x, y);

    const QRect square((x - 1) * 8, (y - 1) * 8, 8, 8);
    for (int py = 0; py < MapHeight; ++py)
      for (int px = 0; px < MapWidth; ++px) {
        const QPoint p(px, py);
        const QColor expected = !square.contains(p)                          ? QColor(Qt::white)
                                : square.adjusted(1, 1, -1, -1).contains(p) ? OpinionColors[opinion]
                                                                             : QColor(Qt::black);
        if (At(px, py) != expected) QFAIL(qPrintable(QString("pixel (%1, %2)").arg(px).arg(py)));
      }
  }

  void MapShowsEveryCell() {
    for (int x = 1; x <= kSide; ++x)
      for (int y = 1; y <= kSide; ++y) state_.Lattice[x][y] = static_cast<Opinion>(1 + (x * 7 + y * 3) % 4);
    map_.DrawMap();
    for (int x = 1; x <= kSide; ++x)
      for (int y = 1; y <= kSide; ++y) {
        QCOMPARE(At((x - 1) * 8 + 4, (y - 1) * 8 + 4), OpinionColors[state_.Lattice[x][y]]);
        QCOMPARE(At((x - 1) * 8, (y - 1) * 8 + 4), QColor(Qt::black));  // two black lines between cells
        QCOMPARE(At((x - 1) * 8 + 7, (y - 1) * 8 + 4), QColor(Qt::black));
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
