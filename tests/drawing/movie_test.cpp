// --movie and --lattices, as files written by the built program: a movie
// frame per round, each the map of that round's lattice beside the chart,
// the last one the --png pictures.

#include <gtest/gtest.h>

#include <QImage>
#include <sstream>

#include "drawing/run_pictures.h"
#include "drawing/shares_chart.h"
#include "experiment/lattice_file.h"
#include "model/presets.h"
#include "tests/batch/run_program.h"
#include "tests/batch/scratch_dir.h"
#include "tests/drawing/gif_movie.h"
#include "view/chart_view.h"
#include "view/map_view.h"

namespace vestrel {
namespace {

// Opinions 1..3 in stripes and blocks.
std::string StartText() {
  LatticeGrid lattice(50, 50);
  for (int x = 1; x <= 50; ++x)
    for (int y = 1; y <= 50; ++y) lattice[x][y] = static_cast<Opinion>(1 + (x / 6 + y / 4 + x * y % 5) % 3);
  return FormatLattice(lattice);
}

// The `column`-th field of each data row of a CSV text.
std::vector<int> Column(const std::string& csv, int column) {
  std::istringstream in(csv);
  std::vector<int> values;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i <= column; ++i) std::getline(fields, field, ',');
    values.push_back(std::stoi(field));
  }
  return values;
}

// The part of a movie frame at `left`, `top` of `size`, as an image.
QImage Part(const GifMovie& movie, std::size_t frame, int left, int top, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, movie.Pixel(frame, left + x, top + y));
  return image;
}

QImage Png(const ScratchDir& dir, const std::string& name) {
  return QImage(QString::fromStdString(dir.Path(name))).convertToFormat(QImage::Format_RGB32);
}

TEST(MovieFiles, AFramePerRoundShowsItsLatticeAndTheLastIsThePngPictures) {
  ScratchDir dir;
  dir.Write("start.txt", StartText());
  const Outcome run = RunProgram({"--seed", "5", "--preset", "4:3:3", "--init", dir.Path("start.txt"), "--movie",
                                  dir.Path("movie"), "--png", dir.Path("png"), "--lattices", dir.Path("lattices"),
                                  "--every", "1", "--csv", dir.Path("rounds.csv"), "--movie-hold", "3000"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<int> changes = Column(dir.Read("rounds.csv"), 3);
  const int rounds = static_cast<int>(changes.size()) - 1;
  ASSERT_GE(rounds, 3);

  const GifMovie movie = DecodeGif(dir.Read("movie/run-0001.gif"));
  ASSERT_EQ(movie.frames.size(), static_cast<std::size_t>(rounds + 1));
  ASSERT_EQ(QSize(movie.width, movie.height), QSize(620, 400));
  EXPECT_TRUE(movie.loops);
  EXPECT_EQ(dir.Read("lattices/run-0001-start.txt"), StartText());

  std::vector<LatticeGrid> lattices;
  for (int round = 0; round <= rounds; ++round) {
    std::string name = "lattices/run-0001-round-000" + std::to_string(round) + ".txt";
    if (round == 0) name = "lattices/run-0001-start.txt";
    lattices.push_back(ParseLattice(dir.Read(name), 3, name));
    EXPECT_EQ(Part(movie, round, 0, 0, {400, 400}), MapPicture(lattices.back())) << "the map of round " << round;
    // Below the chart, its white background down to the frame's foot: no bare button face.
    for (int y = 350; y < 400; ++y)
      for (int x = 400; x < 620; ++x) ASSERT_EQ(movie.Pixel(round, x, y), qRgb(255, 255, 255)) << "round " << round;
    EXPECT_EQ(movie.frames[round].delayCs, round < rounds ? 10 : 300);
    if (round == 0) continue;
    // Exactly the round's changed cells change colour: one pixel inside each cell tells.
    int changed = 0;
    for (int cx = 0; cx < 50; ++cx)
      for (int cy = 0; cy < 50; ++cy)
        changed += movie.Pixel(round, cx * 8 + 4, cy * 8 + 4) != movie.Pixel(round - 1, cx * 8 + 4, cy * 8 + 4);
    EXPECT_EQ(changed, changes[round]) << "round " << round;
  }
  EXPECT_EQ(dir.Read("lattices/run-0001-final.txt"), FormatLattice(lattices.back()));
  EXPECT_EQ(Part(movie, rounds, 0, 0, {400, 400}), Png(dir, "png/run-0001-map.png"));
  EXPECT_EQ(Part(movie, rounds, 400, 0, {ChartWidth, ChartHeight}), Png(dir, "png/run-0001-chart.png"));
}

TEST(MovieFiles, AsynchronousRoundsGainAFrameEveryKUpdatesAtAnySize) {
  ScratchDir dir;
  // A 20 x 10 lattice of 200 agents: frames after 60, 120 and 180 updates and at the round's end.
  const Outcome run = RunProgram({"--seed", "3", "--size", "20x10", "--rings", "4", "--update",
                                  "async,sync,random-sequential", "--rounds", "3", "--movie", dir.Path("m"),
                                  "--movie-every", "60", "--png", dir.Path("p"), "--summary", dir.Path("s.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<int> rounds = Column(dir.Read("s.csv"), 2);
  const QSize map = MapSize(20, 10);
  for (const int r : {1, 2, 3}) {
    const GifMovie movie = DecodeGif(dir.Read("m/run-000" + std::to_string(r) + ".gif"));
    const int framesPerRound = r == 2 ? 1 : 4;  // the second run is synchronous, the third random-sequential
    EXPECT_EQ(movie.frames.size(), static_cast<std::size_t>(1 + framesPerRound * rounds[r - 1])) << "run " << r;
    ASSERT_EQ(QSize(movie.width, movie.height), QSize(map.width() + ChartWidth, std::max(map.height(), ChartHeight)));
    const std::size_t last = movie.frames.size() - 1;
    EXPECT_EQ(Part(movie, last, 0, 0, map), Png(dir, "p/run-000" + std::to_string(r) + "-map.png"));
    EXPECT_EQ(movie.Pixel(last, 0, map.height()), kButtonFace);
  }
}

// With --chart all each frame's chart shows the run up to its round, its
// round axis reaching that round, and with --cell the map has that scale;
// the last frame is still the --png pictures.
TEST(MovieFiles, TheWholeRunsChartGrowsFrameByFrameBesideAMapOfTheCellSize) {
  ScratchDir dir;
  const Outcome run = RunProgram({"--seed", "5", "--preset", "4:3:3", "--size", "20x10", "--rings", "4", "--cell", "6",
                                  "--chart", "all", "--movie", dir.Path("m"), "--png", dir.Path("p")});
  ASSERT_EQ(run.status, 0) << run.err;
  ModelParams s;
  UsePreset(s, kPresets[2]);
  s.width = 20, s.height = 10, s.rings = 4;
  const RunRecord record = PlayRun(s, 5, nullptr, nullptr);
  ASSERT_GE(record.rounds, 2);

  const GifMovie movie = DecodeGif(dir.Read("m/run-0001.gif"));
  ASSERT_EQ(movie.frames.size(), static_cast<std::size_t>(record.rounds + 1));
  const QSize map(120, 60);
  ASSERT_EQ(QSize(movie.width, movie.height), QSize(map.width() + kSharesChartSize.width(), kSharesChartSize.height()));
  RunRecord upTo = record;
  for (int round = 0; round <= record.rounds; ++round) {
    upTo.series = record.series.First(static_cast<std::size_t>(round) + 1);
    EXPECT_EQ(Part(movie, round, map.width(), 0, kSharesChartSize), SharesChart(upTo, 3, 200)) << "round " << round;
    EXPECT_EQ(movie.Pixel(round, 0, map.height()), kButtonFace);
  }
  EXPECT_EQ(Part(movie, record.rounds, 0, 0, map), Png(dir, "p/run-0001-map.png"));
  EXPECT_EQ(Part(movie, record.rounds, map.width(), 0, kSharesChartSize), Png(dir, "p/run-0001-chart.png"));
}

TEST(MovieFiles, TheSameWhateverTheJobs) {
  std::map<std::string, std::string> movies[2];
  for (const int jobs : {1, 3}) {
    ScratchDir dir;
    const Outcome run =
        RunProgram({"--seed", "2", "--runs", "3", "--rounds", "6", "--distance", "2,nb", "--jobs", std::to_string(jobs),
                    "--movie", dir.Path("m"), "--lattices", dir.Path("m"), "--every", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("m")))
      movies[jobs == 3][entry.path().filename().string()] = dir.Read("m/" + entry.path().filename().string());
  }
  EXPECT_EQ(std::count_if(movies[0].begin(), movies[0].end(), [](const auto& f) { return f.first.ends_with(".gif"); }),
            6);
  EXPECT_GT(movies[0].size(), 6u * 3);  // beside each movie a start, a final and some rounds' lattices
  EXPECT_EQ(movies[0], movies[1]);
}

}  // namespace
}  // namespace vestrel
