// The evolution chart: its frame, the stacked bands of a column, where the
// columns go and how they wrap.

#include "view/chart_view.h"

#include <QTest>
#include <array>
#include <span>

#include "view/fonts.h"
#include "view/opinion_colors.h"

namespace vestrel {

class ChartViewTest : public QObject {
  Q_OBJECT

 private:
  QImage image_{ChartWidth, ChartHeight, QImage::Format_RGB32};
  Canvas canvas_{image_};
  ChartView chart_{canvas_, 2500};
  int opinions_ = 2;
  std::array<std::int32_t, 5> now_{}, before_{};  // opinions 1..4

  QColor At(int x, int y) const { return image_.pixelColor(x, y); }

  void SetPopulations(int opinions, std::array<int, 4> now, std::array<int, 4> before) {
    opinions_ = opinions;
    for (int k = 1; k <= 4; ++k) now_[k] = now[k - 1], before_[k] = before[k - 1];
  }
  void DrawProcess(int round) {
    const auto n = static_cast<std::size_t>(opinions_) + 1;
    chart_.DrawProcess(round, std::span(now_).first(n), std::span(before_).first(n));
  }

  // Pixel columns x (in the box) that hold `colour` at row y.
  QList<int> ColumnsOf(QColor colour, int y) const {
    QList<int> xs;
    for (int x = 0; x < ChartWidth; ++x)
      if (At(x, y) == colour) xs.append(x);
    return xs;
  }

  static QList<int> Range(int from, int to) {
    QList<int> values;
    for (int v = from; v <= to; ++v) values.append(v);
    return values;
  }

  // Rows y at pixel column x that hold `colour`.
  QList<int> RowsOf(QColor colour, int x) const {
    QList<int> ys;
    for (int y = 0; y < ChartHeight; ++y)
      if (At(x, y) == colour) ys.append(y);
    return ys;
  }

 private slots:
  void initTestCase() { SubstituteFonts(); }  // as the programs do, so the title's font is found everywhere
  void init() { chart_.ProcessFrame(QSize(712, 700)); }

  void FrameIsWhiteWithAxesAndTexts() {
    QCOMPARE(RowsOf(Qt::black, 0), Range(0, ChartHeight - 1));    // the rectangle's left edge
    QCOMPARE(ColumnsOf(Qt::black, 0), Range(0, ChartWidth - 1));  // and its top edge
    QCOMPARE(At(ChartWidth - 1, ChartHeight - 1), QColor(Qt::white));
    const QList<int> axis = RowsOf(Qt::black, 10);  // the vertical axis, below the "frequency" text
    QCOMPARE(axis.mid(axis.indexOf(35)), Range(35, 330));
    QCOMPARE(ColumnsOf(Qt::black, 330), Range(0, 0) + Range(10, 209));  // horizontal axis

    const auto hasColour = [this](const QRect& area, QColor colour) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (At(x, y) == colour) return true;
      return false;
    };
    QVERIFY2(hasColour(QRect(60, 2, 150, 16), kNavy), "title in navy");
    QVERIFY2(hasColour(QRect(11, 16, 80, 13), Qt::black), "\"frequency\" in black");
    QVERIFY2(hasColour(QRect(80, 335, 50, 14), Qt::black), "\"Round\" in black");
    QVERIFY(!hasColour(QRect(11, 31, 198, 298), Qt::black));  // the plot area is empty
  }

  // Two opinions, opinion 1 with 1500 agents now and 1400 before, opinion 2
  // with 1000 now and 1100 before; an absent opinion 3 takes no room.
  void BandsStackFromTheTop_data() {
    QTest::addColumn<int>("opinions");
    QTest::newRow("two opinions") << 2;
    QTest::newRow("third opinion absent") << 3;
  }
  void BandsStackFromTheTop() {
    QFETCH(int, opinions);
    SetPopulations(opinions, {1500, 1000, 0, 0}, {1400, 1100, 0, 0});
    DrawProcess(1);
    const QColor aqua = OpinionColors[1], blue = OpinionColors[2];
    QCOMPARE(RowsOf(blue, 14), Range(80, 179));  // right edge: now
    QCOMPARE(RowsOf(aqua, 14), Range(180, 330));
    // Left edge: before. Opinion 1's slanted top edge, drawn later, rises
    // from (10, 190) over the two rows above it.
    QCOMPARE(RowsOf(blue, 10), Range(80, 187));
    QCOMPARE(RowsOf(aqua, 10), Range(188, 330));
    QCOMPARE(At(14, 79), QColor(Qt::white));
    QCOMPARE(At(14, 331), QColor(Qt::white));
    QCOMPARE(ColumnsOf(aqua, 300), Range(10, 14));
  }

  // Bands are shares: four times the agents in the same shares fill the same plot.
  void BandsScaleToThePopulation() {
    const QImage reference = [&] {
      SetPopulations(3, {1500, 700, 300, 0}, {1400, 800, 300, 0});
      DrawProcess(1);
      return image_.copy();
    }();
    image_.fill(Qt::white);
    ChartView larger(canvas_, 10000);
    larger.ProcessFrame(QSize(712, 700));
    const std::array<std::int32_t, 4> now{0, 6000, 2800, 1200}, before{0, 5600, 3200, 1200};
    larger.DrawProcess(1, now, before);
    QCOMPARE(image_, reference);
  }

  void DyingOpinionNarrowsToItsRightEdge() {
    SetPopulations(2, {2500, 0, 0, 0}, {2400, 100, 0, 0});
    DrawProcess(1);
    QCOMPARE(RowsOf(OpinionColors[2], 10), Range(80, 87));  // then opinion 1's edge rising from (10, 90)
    QCOMPARE(RowsOf(OpinionColors[1], 10), Range(88, 330));
    QCOMPARE(RowsOf(OpinionColors[1], 14), Range(80, 330));  // opinion 1 drawn later covers the point
  }

  void ColumnsSitFourPixelsApart_data() {
    QTest::addColumn<int>("round");
    QTest::addColumn<QList<int>>("columns");  // pixel columns the round's band shows in
    QTest::newRow("round 1") << 1 << Range(10, 14);
    QTest::newRow("round 2") << 2 << Range(14, 18);
    QTest::newRow("round 50") << 50 << Range(206, 210);
    QTest::newRow("round 51, in the margin") << 51 << Range(210, 214);
    QTest::newRow("round 52, in the margin") << 52 << Range(214, 218);
    QTest::newRow("round 53, clipped") << 53 << Range(218, 219);
    QTest::newRow("round 54, outside") << 54 << QList<int>{};
    QTest::newRow("round 100, outside") << 100 << QList<int>{};
    QTest::newRow("round 101, column 1 again") << 101 << Range(10, 14);
    QTest::newRow("round 152") << 152 << Range(214, 218);
  }
  void ColumnsSitFourPixelsApart() {
    QFETCH(int, round);
    QFETCH(QList<int>, columns);
    SetPopulations(2, {2500, 0, 0, 0}, {2500, 0, 0, 0});
    DrawProcess(round);
    QCOMPARE(ColumnsOf(OpinionColors[1], 200), columns);
  }

  void Round101ClearsThePlotAreaButNotTheMargin() {
    SetPopulations(2, {2500, 0, 0, 0}, {2500, 0, 0, 0});
    for (int round = 1; round <= 101; ++round) DrawProcess(round);
    QCOMPARE(ColumnsOf(OpinionColors[1], 200), Range(10, 14) + Range(210, 219));
    QCOMPARE(ColumnsOf(Qt::black, 330), Range(0, 0) + Range(15, 209));  // the axis, redrawn beside column 1
  }

  void FrameClearsTheColumns() {
    SetPopulations(2, {2500, 0, 0, 0}, {2500, 0, 0, 0});
    for (int round = 1; round <= 53; ++round) DrawProcess(round);
    chart_.ProcessFrame(QSize(712, 700));
    QCOMPARE(ColumnsOf(OpinionColors[1], 200), QList<int>{});
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::ChartViewTest)
#include "chart_view_test.moc"
