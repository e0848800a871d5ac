#include "drawing/shares_chart.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "view/fonts.h"
#include "view/opinion_colors.h"

namespace vestrel {
namespace {

constexpr QRect kPlot(72, 20, 440, 320);
constexpr int kTick = 5;               // tick length, outside the plot's frame
constexpr int kLegendLeft = 532;       // right of the plot
constexpr int kSwatch = 14;            // a legend entry's colour square
constexpr int kLegendPitch = 22;       // between legend entries
constexpr int kShareStepPercent = 20;  // between numbered shares
constexpr int kLabelGap = 30;          // the least room between round numbers
constexpr int kTextPixels = 14;

QFont TextFont() {
  QFont font("Arial");  // Liberation Sans, its metric twin, on Debian
  font.setPixelSize(kTextPixels);
  return HintedAsOnLinux(font);
}

// Each opinion's share, 1..opinions (index 0 unused), at round position `t`
// between the rounds on either side.
std::vector<double> SharesAt(const RunRecord& record, int opinions, std::int64_t agents, double t) {
  const auto last = static_cast<std::int64_t>(record.series.size()) - 1;
  const std::int64_t before = std::min(static_cast<std::int64_t>(t), last);
  const std::int64_t after = std::min(before + 1, last);
  const double weight = t - static_cast<double>(before);
  const auto& from = record.series[static_cast<std::size_t>(before)].population;
  const auto& to = record.series[static_cast<std::size_t>(after)].population;
  std::vector<double> shares(static_cast<std::size_t>(opinions) + 1);
  for (int k = 1; k <= opinions; ++k)
    shares[k] = ((1 - weight) * from[k] + weight * to[k]) / static_cast<double>(agents);
  return shares;
}

void DrawBands(QPainter& painter, const RunRecord& record, int opinions, std::int64_t agents, double span) {
  const int bottom = kPlot.top() + kPlot.height();  // the row below the plot
  for (int i = 0; i < kPlot.width(); ++i) {
    const auto shares = SharesAt(record, opinions, agents, (i + 0.5) * span / kPlot.width());
    double stacked = 0;
    int lower = bottom;
    for (int k = 1; k <= opinions; ++k) {
      stacked += shares[k];
      const int upper = bottom - static_cast<int>(std::lround(std::min(stacked, 1.0) * kPlot.height()));
      painter.fillRect(kPlot.left() + i, upper, 1, lower - upper, OpinionColors[k]);
      lower = upper;
    }
  }
}

// The step between numbered rounds: 1, 2 or 5 times a power of ten, the
// least that leaves the numbers room.
std::int64_t RoundStep(double span, int numberWidth) {
  for (std::int64_t power = 1;; power *= 10)
    for (const int factor : {1, 2, 5})
      if (static_cast<double>(factor * power) * kPlot.width() / span >= numberWidth + kLabelGap) return factor * power;
}

void DrawAxes(QPainter& painter, double span) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int bottom = kPlot.top() + kPlot.height();  // the frame's lower line
  painter.setPen(Qt::black);
  painter.drawRect(kPlot.adjusted(-1, -1, 0, 0));  // just outside the bands

  const auto rounds = static_cast<std::int64_t>(span);
  const std::int64_t step = RoundStep(span, metrics.horizontalAdvance(QString::number(rounds)));
  for (std::int64_t round = 0; round <= rounds; round += step) {
    const int x = kPlot.left() - 1 + static_cast<int>(std::lround(round * (kPlot.width() + 1) / span));
    painter.drawLine(x, bottom + 1, x, bottom + kTick);
    painter.drawText(QRect(x - 50, bottom + kTick + 2, 100, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(round));
  }
  for (int percent = 0; percent <= 100; percent += kShareStepPercent) {
    const int y = bottom - static_cast<int>(std::lround(percent * (kPlot.height() + 1) / 100.0));
    painter.drawLine(kPlot.left() - 1 - kTick, y, kPlot.left() - 2, y);
    painter.drawText(QRect(0, y - metrics.height() / 2, kPlot.left() - kTick - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QString("%1%").arg(percent));
  }

  painter.drawText(QRect(kPlot.left(), bottom + kTick + 4 + metrics.height(), kPlot.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, "round");
  painter.save();  // the share axis's name reads upwards
  painter.translate(4, kPlot.top() + kPlot.height() / 2);
  painter.rotate(-90);
  painter.drawText(QRect(-kPlot.height() / 2, 0, kPlot.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   "share of agents");
  painter.restore();
}

// The legend's entries, as many as the picture's height holds; when the
// opinions are more, the last line says how many the legend leaves out.
void DrawLegend(QPainter& painter, int opinions) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int room = (kSharesChartSize.height() - kPlot.top()) / kLegendPitch;
  const int named = opinions <= room ? opinions : room - 1;
  for (int k = 1; k <= named; ++k) {
    const QRect swatch(kLegendLeft, kPlot.top() + (k - 1) * kLegendPitch, kSwatch, kSwatch);
    painter.fillRect(swatch, OpinionColors[k]);
    painter.setPen(Qt::black);  // aqua and yellow need an edge on white
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(swatch.right() + 7, swatch.center().y() - metrics.height() / 2, 100, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString("opinion %1").arg(k));
  }
  if (named < opinions)
    painter.drawText(QRect(kLegendLeft, kPlot.top() + named * kLegendPitch, 120, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString("and %1 more").arg(opinions - named));
}

}  // namespace

QRect SharesPlotArea() { return kPlot; }

QImage SharesChart(const RunRecord& record, int opinionCount, std::int64_t agents) {
  QImage image(kSharesChartSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  // A start alone spans one round, its shares level across.
  const double span = static_cast<double>(std::max<std::size_t>(record.series.size() - 1, 1));
  QPainter painter(&image);
  painter.setFont(TextFont());
  DrawBands(painter, record, opinionCount, agents, span);
  DrawAxes(painter, span);
  DrawLegend(painter, opinionCount);
  return image;
}

}  // namespace vestrel
