// --png: the runner's pictures against the lattice they show, against the
// window after the same run, and as files written by the built program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <numeric>

#include "drawing/run_pictures.h"
#include "drawing/shares_chart.h"
#include "experiment/batch_run.h"
#include "experiment/lattice_file.h"
#include "experiment/sweep_plan.h"
#include "model/presets.h"
#include "tests/batch/run_program.h"
#include "tests/batch/scratch_dir.h"
#include "view/fonts.h"
#include "view/opinion_colors.h"
#include "window/form1.h"
#include "window/window_params.h"

namespace vestrel {
namespace {

// Every opinion 1..4 in stripes and blocks, so that no cell repeats its
// neighbours everywhere.
LatticeGrid Patterned() {
  LatticeGrid lattice(50, 50);
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 50; ++y) lattice[x][y] = static_cast<Opinion>(1 + (x * 7 + y * 3 + x * y) % 4);
  return lattice;
}

TEST(MapPicture, EachCellIsItsOpinionsColourInsideABlackFrame) {
  const LatticeGrid lattice = Patterned();
  const QImage picture = MapPicture(lattice);
  ASSERT_EQ(picture.size(), QSize(400, 400));
  for (int py = 0; py < 400; ++py)
    for (int px = 0; px < 400; ++px) {
      const bool frame = px % 8 == 0 || px % 8 == 7 || py % 8 == 0 || py % 8 == 7;
      const QColor expected = frame ? QColor(Qt::black) : OpinionColors[lattice[px / 8 + 1][py / 8 + 1]];
      ASSERT_EQ(picture.pixelColor(px, py), expected) << "pixel " << px << "," << py;
    }
}

struct WindowRun {
  const char* name;
  int roundsItem, presetItem, distanceItem;  // the window's radio items
  bool removeSelf;
  std::uint64_t seed;
  int rounds;  // how long the run turns out to be
};
void PrintTo(const WindowRun& c, std::ostream* out) { *out << c.name; }

class SameAsTheWindow : public testing::TestWithParam<WindowRun> {};

TEST_P(SameAsTheWindow, AfterTheSameRun) {
  const WindowRun& c = GetParam();
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.RadioGroup1->SetItemIndex(c.roundsItem);
  form.RadioGroup3->SetItemIndex(c.presetItem);
  form.RadioGroup5->SetItemIndex(c.distanceItem);
  form.CheckBox3->setChecked(c.removeSelf);
  form.Model().Rng = Random::Seeded(c.seed);
  form.BitBtn1Click();

  const RunRecord record = PlayRun(ParamsOf(form.CurrentSettings()), c.seed, nullptr, nullptr);
  ASSERT_EQ(record.rounds, c.rounds);
  EXPECT_EQ(MapPicture(record.finalLattice), form.MapBox->Picture());
  EXPECT_EQ(ChartPicture(record, form.Model().OpinionCount, 2500), form.ProcessBox->Picture());
}

INSTANTIATE_TEST_SUITE_P(Runs, SameAsTheWindow,
                         testing::Values(
                             // The defaults: a short run that settles.
                             WindowRun{"DefaultsSettle", 3, 0, 5, false, 7, 8},
                             // 150 rounds of three opinions: the chart wraps after round 100, and
                             // columns 51 to 53 of the first pass stay in the right margin.
                             WindowRun{"ThreeOpinionsWrapTheChart", 2, 2, 0, true, 9753551079159975941u, 150}),
                         [](const auto& info) { return info.param.name; });

// Every letter of the charts' text is in its font, not drawn as a box as on
// a platform without the system's fonts.
TEST(ChartText, EveryLetterIsInItsFont) {
  for (const char* family : {"Times New Roman", "Arial"})
    for (QChar letter : QString("Evolution Process frequency Round 0123456789%"))
      EXPECT_TRUE(QFontMetrics(QFont(family)).inFont(letter)) << family << " " << letter.toLatin1();
}

TEST(PngFiles, ShowTheRunsFinalLatticeAndChart) {
  ScratchDir dir;
  const std::vector<std::string> settings{"--preset", "4:3:3", "--distance", "nb", "--remove-self", "--rounds", "120"};
  std::vector<std::string> args = settings;
  for (const char* arg : {"--runs", "2", "--seed", "5", "--png"}) args.push_back(arg);
  args.push_back(dir.Path("pictures"));
  const Outcome run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("pictures")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"run-0001-chart.png", "run-0001-map.png", "run-0002-chart.png",
                                             "run-0002-map.png", "vestrel-sweep.txt"}));

  // Run 2 alone, its final lattice kept, and its record played here.
  ModelParams s;
  UsePreset(s, kPresets[2]);
  s.distance = DistanceLaw::Nearest();
  s.selfActs = false;
  s.roundLimit = 120;
  const std::uint64_t seed = RunSeed(5, s, 2, false);
  std::vector<std::string> alone = settings;
  alone.insert(alone.end(), {"--seed", std::to_string(seed), "--final", dir.Path("final.txt")});
  ASSERT_EQ(RunProgram(alone).status, 0);
  const LatticeGrid final = ReadLatticeFile(dir.Path("final.txt"), 3);
  const RunRecord record = PlayRun(s, seed, nullptr, nullptr);
  ASSERT_EQ(record.finalLattice, final);

  const QImage map(QString::fromStdString(dir.Path("pictures/run-0002-map.png")));
  const QImage chart(QString::fromStdString(dir.Path("pictures/run-0002-chart.png")));
  EXPECT_EQ(map.convertToFormat(QImage::Format_RGB32), MapPicture(final));
  EXPECT_EQ(chart.convertToFormat(QImage::Format_RGB32), ChartPicture(record, 3, 2500));
}

// At other sizes the map keeps square cells of whole pixels and the chart
// plots shares, its stack as tall as at 50 x 50.
TEST(PngFiles, OtherSizesScaleTheMapAndPlotShares) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--size", "120x90", "--rings", "9", "--preset", "4:3:3", "--seed", "3", "--rounds",
                                  "30", "--png", dir.Path("p"), "--final", dir.Path("final.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  const LatticeGrid final = ReadLatticeFile(dir.Path("final.txt"), 3);
  ASSERT_EQ(final.Width(), 120);
  const QImage map =
      QImage(QString::fromStdString(dir.Path("p/run-0001-map.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(map.size(), QSize(360, 270));  // 3 x 3 pixels an agent
  for (int x = 1; x <= 120; ++x)
    for (int y = 1; y <= 90; ++y)
      for (int px = (x - 1) * 3; px < x * 3; ++px)
        for (int py = (y - 1) * 3; py < y * 3; ++py)
          ASSERT_EQ(map.pixelColor(px, py), OpinionColors[final[x][y]]) << "cell " << x << "," << y;

  const QImage chart(QString::fromStdString(dir.Path("p/run-0001-chart.png")));
  int coloured = 0;  // rows of round 1's column that show an opinion
  for (int y = 0; y < chart.height(); ++y)
    for (int k = 1; k <= 3; ++k) coloured += chart.pixelColor(12, y) == OpinionColors[k];
  EXPECT_EQ(coloured, 251);  // rows 80 to 330, as 2500 agents fill them on 50 x 50
}

// --cell sets the map's scale whatever the lattice's size; without it the
// map keeps the window's (the tests above).
TEST(PngFiles, CellGivesEveryAgentSquaresOfThatSize) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--size", "20x10", "--rings", "4", "--preset", "4:4:1:1", "--seed", "3", "--rounds",
                                  "4", "--cell", "3", "--png", dir.Path("p"), "--final", dir.Path("final.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  const LatticeGrid final = ReadLatticeFile(dir.Path("final.txt"), 4);
  const QImage map =
      QImage(QString::fromStdString(dir.Path("p/run-0001-map.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(map.size(), QSize(60, 30));
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 10; ++y)
      for (int px = (x - 1) * 3; px < x * 3; ++px)
        for (int py = (y - 1) * 3; py < y * 3; ++py)
          ASSERT_EQ(map.pixelColor(px, py), OpinionColors[final[x][y]]) << "cell " << x << "," << y;
}

// The pixels of `area` of `image` for which `is` holds.
template <typename Is>
int Pixels(const QImage& image, QRect area, Is is) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += is(image.pixelColor(x, y));
  return count;
}

// What --chart all must show of `record`. In each of the plot's `columns`,
// the opinions' bands stacked from the bottom in order, each as many rows
// as its share at the column's round position (interpolated between
// rounds) gives, to a row; round and share numbers in the margins; a legend
// entry in each opinion's colour, as many as fit (16 of more than 17), and
// no colour of an opinion the run lacks or the legend leaves out.
void ExpectSharesChart(const QImage& chart, const RunRecord& record, int opinions, std::vector<int> columns) {
  ASSERT_EQ(chart.size(), kSharesChartSize);
  const QRect plot = SharesPlotArea();
  const auto last = static_cast<int>(record.series.size()) - 1;
  const double span = std::max(last, 1);
  double agents = 0;
  for (int k = 1; k <= opinions; ++k) agents += record.series[0].population[k];
  for (const int i : columns) {
    const double t = (i + 0.5) * span / plot.width();
    const int before = std::min(static_cast<int>(t), last), after = std::min(before + 1, last);
    const QRect column(plot.left() + i, plot.top(), 1, plot.height());
    double below = 0;  // rows of the bands below
    for (int k = 1; k <= opinions; ++k) {
      const double rows =
          ((before + 1 - t) * record.series[before].population[k] + (t - before) * record.series[after].population[k]) /
          agents * plot.height();
      EXPECT_NEAR(Pixels(chart, column, [&](QColor c) { return c == OpinionColors[k]; }), rows, 1.0)
          << "column " << i << ", opinion " << k;
      if (rows >= 3) {
        EXPECT_EQ(chart.pixelColor(column.left(), plot.bottom() - static_cast<int>(below + rows / 2)), OpinionColors[k])
            << "column " << i << ", opinion " << k << " in its place";
      }
      below += rows;
    }
  }
  const auto inked = [&](QRect area) { return Pixels(chart, area, [](QColor c) { return c != QColor(Qt::white); }); };
  EXPECT_GT(inked({0, plot.top(), plot.left() - 8, plot.height()}), 100) << "share numbers";
  EXPECT_GT(inked({plot.left(), plot.bottom() + 8, plot.width(), kSharesChartSize.height() - plot.bottom() - 8}), 100)
      << "round numbers";
  const QRect legend(plot.right() + 2, 0, kSharesChartSize.width() - plot.right() - 2, kSharesChartSize.height());
  const int named = opinions <= 17 ? opinions : 16;
  for (int k = 1; k <= std::max(opinions, Preset::kMostShares); ++k) {
    const int swatch = Pixels(chart, legend, [&](QColor c) { return c == OpinionColors[k]; });
    if (k <= named)
      EXPECT_GE(swatch, 100) << "opinion " << k;
    else
      EXPECT_EQ(swatch, 0) << "opinion " << k;
  }
  EXPECT_GT(inked(legend), 4 * 100 * named) << "legend names";
  if (named < opinions) {
    const QRect below(legend.left(), plot.top() + named * 22 + 2, legend.width(), 12);
    EXPECT_GT(inked(below), 50) << "the line naming the opinions left out";
  }
}

// Thousands of rounds, each a column narrower than a pixel: a ramp of
// opinion 1 from none to all, opinion 3 a steady tenth until the ramp
// takes it.
TEST(SharesChart, ColumnsShowTheSharesOfTheirRoundsOverThousandsOfRounds) {
  RunRecord record;
  constexpr int kRounds = 4999, kAgents = 10000;
  for (int round = 0; round <= kRounds; ++round) {
    std::array<std::int32_t, 4> population{};
    population[1] = static_cast<std::int32_t>(std::int64_t{kAgents} * round / kRounds);
    population[3] = std::min(kAgents / 10, kAgents - population[1]);
    population[2] = kAgents - population[1] - population[3];
    record.series.Add(0, population);
  }
  std::vector<int> every(static_cast<std::size_t>(SharesPlotArea().width()));
  std::iota(every.begin(), every.end(), 0);
  ExpectSharesChart(SharesChart(record, 3, kAgents), record, 3, every);
}

// Many opinions: each its own band and colour, the legend naming as many as
// fit.
TEST(SharesChart, EveryOpinionOfManyHasItsBandInItsColour) {
  for (const int opinions : {12, 17, 30}) {
    RunRecord record;
    record.series = RoundSeries(opinions);
    constexpr int kRounds = 40, kAgents = 3000;
    std::vector<std::int32_t> population(static_cast<std::size_t>(opinions) + 1);
    for (int round = 0; round <= kRounds; ++round) {
      // Opinion 1 gains from the others round by round, which all hold some agents.
      std::int32_t others = 0;
      for (int k = 2; k <= opinions; ++k) others += population[static_cast<std::size_t>(k)] = 60 - round;
      population[1] = kAgents - others;
      record.series.Add(0, population);
    }
    ExpectSharesChart(SharesChart(record, opinions, kAgents), record, opinions, {0, 100, 439});
  }
}

struct ChartRun {
  const char* name;
  std::vector<std::string> settings;
  int presetIndex;
  bool nearestSync;
  int rounds;  // how long the run turns out to be
};
void PrintTo(const ChartRun& c, std::ostream* out) { *out << c.name; }

class WholeRunChart : public testing::TestWithParam<ChartRun> {};

TEST_P(WholeRunChart, ShowsEveryRoundsShares) {
  const ChartRun& c = GetParam();
  ScratchDir dir;
  std::vector<std::string> args = c.settings;
  args.insert(args.end(), {"--seed", "1", "--chart", "all", "--png", dir.Path("p")});
  const Outcome run = RunProgram(args);
  ASSERT_EQ(run.status, 0) << run.err;

  ModelParams s;
  UsePreset(s, kPresets[c.presetIndex]);
  s.roundLimit = c.rounds;
  if (c.nearestSync) s.distance = DistanceLaw::Nearest(), s.order = UpdateOrder::Synchronous;
  const RunRecord record = PlayRun(s, 1, nullptr, nullptr);
  ASSERT_EQ(record.rounds, c.rounds);
  const QImage chart =
      QImage(QString::fromStdString(dir.Path("p/run-0001-chart.png"))).convertToFormat(QImage::Format_RGB32);
  const int width = SharesPlotArea().width();
  ExpectSharesChart(chart, record, s.opinionCount, {0, 1, width / 3, width / 2, width - 2, width - 1});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WholeRunChart,
    testing::Values(ChartRun{"OneRound", {"--preset", "4:4:1:1", "--rounds", "1"}, 5, false, 1},
                    // A blinker plays on to the round limit.
                    ChartRun{"ThousandsOfRounds", {"--distance", "nb", "--sync", "--rounds", "3000"}, 0, true, 3000}),
    [](const auto& info) { return info.param.name; });

TEST(PngFiles, TheFolderIsMadeInTimeForOtherOutputsInIt) {
  ScratchDir dir;
  const Outcome run = RunProgram(
      {"--runs", "2", "--seed", "1", "--rounds", "3", "--png", dir.Path("new"), "--summary", dir.Path("new/s.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("new")), {}), 6);  // with the manifest
}

// A sweep that cannot write one of its pictures replaces none of the old ones.
TEST(PngFiles, AnUnwritablePictureStopsTheSweepBeforeAnyRunAndKeepsTheOldOnes) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.Path("p"));
  dir.Write("p/run-0001-map.png", "old map");
  dir.Write("p/run-0002-chart.png", "old chart");
  std::filesystem::create_directory(dir.Path("p/run-0003-map.png"));
  const Outcome run = RunProgram({"--runs", "4", "--seed", "1", "--rounds", "3", "--png", dir.Path("p")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("run-0003-map.png: is a directory"), std::string::npos) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("p")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"run-0001-map.png", "run-0002-chart.png", "run-0003-map.png"}));
  EXPECT_EQ(dir.Read("p/run-0001-map.png"), "old map");
}

TEST(PngFiles, ADirectoryThatCannotBeMadeStopsBeforeAnyRun) {
  ScratchDir dir;
  dir.Write("file", "not a directory");
  const Outcome run =
      RunProgram({"--runs", "2", "--seed", "1", "--summary", dir.Path("s.csv"), "--png", dir.Path("file/pictures")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("file/pictures: cannot make the pictures folder"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Files(), (std::map<std::string, std::string>{{"file", "not a directory"}}));
}

}  // namespace
}  // namespace vestrel

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The runner's platform, so that its pictures and the ones drawn here match.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", vestrel::kDrawingPlatform);
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  return RUN_ALL_TESTS();
}
