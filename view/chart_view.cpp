/*
 * Draws the frame once through ProcessFrame, then one column per DrawProcess call. Both share
 * DrawAxes, and BandEdge turns agent counts into heights. Nothing of earlier rounds is stored
 * here; they remain only as pixels on the canvas.
 */
#include "view/chart_view.h"

#include "view/opinion_colors.h"

namespace vestrel {
namespace {

constexpr int kColumns = 100;
constexpr int kColumnPixels = 4;
constexpr int kLeft = 10;                             // vertical axis
constexpr int kTop = 30;                              // top of the plot area
constexpr int kRight = ChartWidth - 10;               // end of the horizontal axis
constexpr int kBaseline = ChartHeight - 20;           // horizontal axis
constexpr int kStackPixels = 250;                     // every agent together
constexpr int kFullStack = kBaseline - kStackPixels;  // top of the stack

}  // namespace

// The y of a band edge with `agentsAbove` agents stacked above it.
int ChartView::BandEdge(std::int64_t agentsAbove) const {
  // Multiplies before dividing to keep the fraction: with 2500 agents, 1000 above give 80 + 100 =
  // 180. `agents_` must not be 0.
  return kFullStack + static_cast<int>(agentsAbove * kStackPixels / agents_);
}

// LineTo leaves out its end pixel, so the second line draws the corner.
void ChartView::DrawAxes() {
  canvas_.SetPenColor(Qt::black);
  canvas_.MoveTo(kLeft, kTop);
  canvas_.LineTo(kLeft, kBaseline);
  canvas_.MoveTo(kLeft, kBaseline);
  canvas_.LineTo(kRight, kBaseline);
}

void ChartView::ProcessFrame(QSize reach) {
  canvas_.SetPenColor(Qt::black);
  canvas_.SetBrushColor(Qt::white);
  canvas_.Rectangle(0, 0, reach.width(), reach.height());

  QFont& font = canvas_.Font();
  font.setFamily("Times New Roman");
  font.setBold(true);
  font.setPixelSize(15);  // 11 points at 96 dots per inch
  canvas_.SetFontColor(kNavy);
  canvas_.TextOut(ChartWidth / 2 - 50, 2, "Evolution Process");

  DrawAxes();

  canvas_.SetFontColor(Qt::black);
  // Family and weight carry over from the title, as does the white brush behind the text.
  font.setPixelSize(13);  // 10 points
  canvas_.TextOut(10, 16, "frequency");
  canvas_.TextOut(ChartWidth / 2 - 30, ChartHeight - 15, "Round");
}

void ChartView::DrawProcess(std::int32_t round, std::span<const std::int32_t> now,
                            std::span<const std::int32_t> before) {
  // Round 100 gives column 100, not 0; round 101 gives column 1, which clears the plot.
  const int column = round % kColumns == 0 ? kColumns : round % kColumns;
  if (column == 1) {
    canvas_.SetPenColor(Qt::white);
    canvas_.SetBrushColor(Qt::white);
    canvas_.Rectangle(kLeft, kTop, kRight, kBaseline);
    DrawAxes();
  }
  const int xl = (column - 1) * kColumnPixels + kLeft;
  const int xr = column * kColumnPixels + kLeft;
  std::int64_t sumNow = 0, sumBefore = 0;
  // The sums grow from the top of the stack downwards, so the highest opinion goes first.
  for (int k = static_cast<int>(now.size()) - 1; k >= 1; --k) {
    // An opinion absent from both rounds would still leave a pen line. One absent from a single
    // round tapers to a point.
    if (now[k] <= 0 && before[k] <= 0) continue;
    const QPoint upperLeft(xl, BandEdge(sumBefore)), upperRight(xr, BandEdge(sumNow));
    sumNow += now[k];
    sumBefore += before[k];
    const QPoint lowerRight(xr, BandEdge(sumNow)), lowerLeft(xl, BandEdge(sumBefore));
    canvas_.SetPenColor(OpinionColors[k]);
    canvas_.SetBrushColor(OpinionColors[k]);
    canvas_.Polygon({upperLeft, upperRight, lowerRight, lowerLeft});
  }
}

}  // namespace vestrel
