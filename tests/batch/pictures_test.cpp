// --png: the runner's pictures against the lattice they show, against the
// window after the same run, and as files written by the built program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "batch/batch_run.h"
#include "batch/lattice_file.h"
#include "batch/run_pictures.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "view/opinion_colors.h"
#include "window/fonts.h"
#include "window/form1.h"

namespace vestrel {
namespace {

// Every opinion 1..4 in stripes and blocks, so that no cell repeats its
// neighbours everywhere.
LatticeGrid Patterned() {
  LatticeGrid lattice{};
  // Cells count from 1 to kSide in both directions. Cell (2, 2) gives 14 + 6 + 4 = 24, remainder
  // 0, hence opinion 1; its neighbour (2, 1) gives 14 + 3 + 2 = 19, remainder 3, hence opinion 4.
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) lattice[x][y] = static_cast<Opinion>(1 + (x * 7 + y * 3 + x * y) % 4);
  return lattice;
}

TEST(MapPicture, EachCellIsItsOpinionsColourInsideABlackFrame) {
  const LatticeGrid lattice = Patterned();
  const QImage picture = MapPicture(lattice);
  ASSERT_EQ(picture.size(), QSize(400, 400));
  for (int py = 0; py < 400; ++py)
    for (int px = 0; px < 400; ++px) {
      // A cell covers 8 by 8 pixels whose outermost ones, remainders 0 and 7, are black, which
      // leaves 6 by 6 for the colour. Pixel 15 is the right edge of the second cell, and 15 / 8 +
      // 1 = 2 finds that cell in the lattice.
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
  // The generator is replaced after the controls are set and just before the click, so that the
  // window's run draws from the seed handed to PlayRun below.
  form.Model().Rng = Random::Seeded(c.seed);
  form.BitBtn1Click();

  const RunRecord record = PlayRun(form.CurrentSettings(), c.seed, nullptr, nullptr);
  // The number of rounds is pinned so that each case stays what it was chosen for: a run that
  // ended before round 100 would never wrap the chart.
  ASSERT_EQ(record.rounds, c.rounds);
  EXPECT_EQ(MapPicture(record.finalLattice), form.MapBox->Picture());
  EXPECT_EQ(ChartPicture(record, form.Model().OpinionCount), form.ProcessBox->Picture());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SameAsTheWindow,
    testing::Values(
        // The defaults: a short run that settles.
        WindowRun{"DefaultsSettle", 3, 0, 5, false, 7, 8},
        // 150 rounds of three opinions: the chart wraps after round 100, and
        // columns 51 to 53 of the first pass stay in the right margin.
        WindowRun{"ThreeOpinionsWrapTheChart", 2, 2, 0, true, 9753551079159975941u, 150}),
    [](const auto& info) { return info.param.name; });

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
  // A directory iterator gives its entries in no set order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"run-0001-chart.png", "run-0001-map.png", "run-0002-chart.png",
                                             "run-0002-map.png"}));

  // Run 2 alone, its final lattice kept, and its record played here.
  Settings s;
  // These settings repeat the flags above by hand and must change with them. The 2 is not the
  // number of opinions: 4:3:3 has three, the count that ReadLatticeFile and ChartPicture get
  // below.
  s.Opinions = 2;
  s.DistancePar = 0;
  s.RemoveSelf = true;
  s.RoundLimit = 120;
  const std::uint64_t seed = RunSeed(5, s, 2, false);
  std::vector<std::string> alone = settings;
  alone.insert(alone.end(), {"--seed", std::to_string(seed), "--final", dir.Path("final.txt")});
  ASSERT_EQ(RunProgram(alone).status, 0);
  const LatticeGrid final = ReadLatticeFile(dir.Path("final.txt"), 3);
  const RunRecord record = PlayRun(s, seed, nullptr, nullptr);
  // The chart needs the whole record, which the program does not write. Once both final lattices
  // agree, the record played here can stand for the program's run.
  ASSERT_EQ(record.finalLattice, final);

  const QImage map(QString::fromStdString(dir.Path("pictures/run-0002-map.png")));
  const QImage chart(QString::fromStdString(dir.Path("pictures/run-0002-chart.png")));
  // QImage's comparison also looks at the pixel format, and a loaded PNG may come in another one
  // than the drawn picture.
  EXPECT_EQ(map.convertToFormat(QImage::Format_RGB32), MapPicture(final));
  EXPECT_EQ(chart.convertToFormat(QImage::Format_RGB32), ChartPicture(record, 3));
}

TEST(PngFiles, ADirectoryThatCannotBeMadeStopsBeforeAnyRun) {
  ScratchDir dir;
  // A regular file stands where the path needs a folder, so creating file/pictures must fail.
  dir.Write("file", "not a directory");
  const Outcome run = RunProgram({"--runs", "2", "--seed", "1", "--summary", dir.Path("s.csv"), "--png",
                                  dir.Path("file/pictures")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("file/pictures: cannot write pictures"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Files(), (std::map<std::string, std::string>{{"file", "not a directory"}}));
}

}  // namespace
}  // namespace vestrel

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Qt reads the variable when QApplication is constructed, so it has to be set before that. A
  // platform chosen by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed
  QApplication application(argc, argv);
  vestrel::SubstituteFonts();
  return RUN_ALL_TESTS();
}
