/*
 * Draws a run's lattice or population history with Qt and gives Python the pixels as numpy byte
 * arrays. Both drawing functions check their arguments, then call KeepDrawing, then draw and pass
 * the QImage to RgbArray, so refused arguments throw before Qt is started here. A chart needs no
 * played run: Series rebuilds the rounds from the caller's counts into an otherwise default
 * RunRecord.
 */
#include "python/pictures.h"

#include <QImage>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "batch/picture_style.h"
#include "drawing/run_pictures.h"
#include "drawing/shares_chart.h"
#include "model/input_error.h"
#include "model/params.h"
#include "view/opinion_colors.h"

namespace py = pybind11;

namespace vestrel {
namespace {

// Qt draws for the life of the interpreter: ending it while Python shuts
// down could come after Qt's own teardown.
void KeepDrawing() {
  // The shared_ptr is on the heap and never deleted, so no destructor ends the drawing at exit.
  static const auto* drawing = new std::shared_ptr<void>(StartDrawing("vestrel"));
  (void)drawing;
}

py::array_t<std::uint8_t> RgbArray(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  py::array_t<std::uint8_t> array({rgb.height(), rgb.width(), 3});
  const auto rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
  // Qt pads scan lines to a multiple of four bytes while the numpy rows are packed, so rows are
  // copied one at a time: 5 pixels take 15 bytes of a 16-byte line.
  for (int y = 0; y < rgb.height(); ++y) std::memcpy(array.mutable_data(y), rgb.constScanLine(y), rowBytes);
  return array;
}

// The rounds of a population series read as `T`, the widest integer of its
// signedness, so that no count wraps; each count must fit the largest
// lattice, and so must fit RoundRecord's counts.
template <typename T>
RoundSeries Series(const py::array& array) {
  const auto converted = py::array_t<T, py::array::forcecast>::ensure(array);
  const auto counts = converted.template unchecked<2>();
  RoundSeries series(static_cast<int>(counts.shape(1)));
  // Opinions count from 1, so column k goes to slot k + 1; slot 0 stays zero and adds nothing to
  // the totals ChartImage takes.
  std::vector<std::int32_t> population(static_cast<std::size_t>(counts.shape(1)) + 1);
  for (py::ssize_t round = 0; round < counts.shape(0); ++round) {
    for (py::ssize_t k = 0; k < counts.shape(1); ++k) {
      const T count = counts(round, k);
      // Compares by value whatever the signedness, and before the cast to 32 bits, which could
      // turn an oversized count into a plausible one.
      if (std::cmp_less(count, 0) || std::cmp_greater(count, kMaxAgents))
        throw InputError("populations[" + std::to_string(round) + ", " + std::to_string(k) + "]: count " +
                         std::to_string(count) + " is not from 0 to " + std::to_string(kMaxAgents));
      population[static_cast<std::size_t>(k) + 1] = static_cast<std::int32_t>(count);
    }
    series.Add(0, population);
  }
  return series;
}

}  // namespace

py::array_t<std::uint8_t> MapImage(const LatticeGrid& lattice, std::optional<int> cell) {
  if (cell && (*cell < 1 || *cell > kMostMapPixels))
    throw InputError("cell: " + std::to_string(*cell) + " is not a whole number from 1 to " +
                     std::to_string(kMostMapPixels));
  if (cell) CheckMapCell("cell", *cell, lattice.Width(), lattice.Height());
  KeepDrawing();
  // Zero can stand for no cell given because a given cell is at least 1.
  return RgbArray(MapPicture(lattice, cell.value_or(0)));
}

py::array_t<std::uint8_t> ChartImage(const py::handle& populations, std::string_view chart) {
  const bool wholeRun = WholeRunChart("chart", chart);
  const auto array = py::array::ensure(populations);
  // The order matters: ensure gives a null array for what it cannot convert, and shape(1) exists
  // only once ndim is known to be 2. Boolean and floating-point arrays are refused, not cast.
  if (!array || (array.dtype().kind() != 'i' && array.dtype().kind() != 'u') || array.ndim() != 2 ||
      array.shape(0) < 1 || array.shape(1) < 1 || array.shape(1) > kMostOpinions)
    throw InputError("populations: a 2-D integer array of shape (rounds + 1, opinions), 1 to " +
                     std::to_string(kMostOpinions) + " opinions");
  RunRecord record;
  record.series = array.dtype().kind() == 'u' ? Series<std::uint64_t>(array) : Series<std::int64_t>(array);
  std::int64_t agents = 0;
  for (std::size_t round = 0; round < record.series.size(); ++round) {
    const auto population = record.series[round].population;
    const std::int64_t total = std::accumulate(population.begin(), population.end(), std::int64_t{0});
    if (round == 0) agents = total;
    // Round 0 sets the total the later rounds must match: rows (6, 4) and (5, 4) give 10 and 9, so
    // round 1 is refused.
    if (total != agents || agents < 1 || agents > kMaxAgents)
      throw InputError("populations: round " + std::to_string(round) + " holds " + std::to_string(total) +
                       " agents, round 0 " + std::to_string(agents) + "; every round must hold the same 1 to " +
                       std::to_string(kMaxAgents));
  }
  KeepDrawing();
  const int opinions = static_cast<int>(array.shape(1));
  return RgbArray(wholeRun ? SharesChart(record, opinions, agents) : ChartPicture(record, opinions, agents));
}

py::array_t<std::uint8_t> OpinionColorTable() {
  py::array_t<std::uint8_t> table({kMostOpinions, 3});
  for (int k = 1; k <= kMostOpinions; ++k) {
    const QColor& colour = OpinionColors[static_cast<std::size_t>(k)];
    for (const auto& [channel, value] : {std::pair{0, colour.red()}, {1, colour.green()}, {2, colour.blue()}})
      table.mutable_at(k - 1, channel) = static_cast<std::uint8_t>(value);
  }
  // Set last, since mutable_at throws on an array that is not writeable.
  table.attr("flags").attr("writeable") = false;
  return table;
}

}  // namespace vestrel
