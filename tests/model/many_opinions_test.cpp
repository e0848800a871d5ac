// Runs of more opinions than the fast kernel counts or a leader mask holds:
// the kernel leaves them to the literal ring scan, and the updates choose
// from the influences with the draws a mask would take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/input_error.h"
#include "model/internal/influence_kernel.h"
#include "model/internal/leaders.h"
#include "model/run_driver.h"
#include "tests/model/model_fixture.h"

namespace vestrel {
namespace {

// Influences 1..n with ties of two, of three, of all and none, each a
// mask's worth of opinions or fewer.
std::vector<std::vector<double>> MaskableInfluences() {
  // Slot 0 is padding, since opinions count from 1. The seventh row, for example, has eight
  // opinions, of which 2, 4, 6 and 8 tie at 7.
  return {{0, 1.0, 2.0},           {0, 2.0, 2.0},           {0, 3.0, 1.0, 3.0},          {0, 1.0, 1.0, 1.0},
          {0, 0.5, 4.0, 4.0, 4.0}, {0, 4.0, 0.5, 0.5, 3.0}, {0, 2, 7, 1, 7, 3, 7, 0, 7}, {0, 5, 5, 5, 5, 5, 5, 5, 5}};
}

TEST(ManyOpinions, ChoosingFromInfluencesDrawsAsTheMaskDoes) {
  for (const std::vector<double>& influence : MaskableInfluences()) {
    const int n = static_cast<int>(influence.size()) - 1;
    const LeaderMask mask = Leaders(influence.data(), n);
    Random unused = Random::Seeded(0);  // a sole leader takes no draw
    // SoleLeader answers 0 for a tie, which no opinion uses: {0, 1.0, 2.0} gives 2, while {0, 2.0,
    // 2.0} gives 0.
    EXPECT_EQ(SoleLeader(influence.data(), n), Tied(mask) ? 0 : PickLeader(mask, unused)) << n << " opinions";
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      // Two generators from one seed, one for each overload. Equal picks alone could hide an extra
      // or missing draw, so the value that follows is compared as well.
      Random byMask = Random::Seeded(seed), byInfluence = Random::Seeded(seed);
      ASSERT_EQ(PickLeader(mask, byMask), PickLeader(influence.data(), n, byInfluence)) << "seed " << seed;
      ASSERT_EQ(byMask.Next(), byInfluence.Next()) << "seed " << seed << ": the draws differ";
    }
  }
}

TEST(ManyOpinions, TiesAmongManyAreDrawnUniformlyInIncreasingOrder) {
  // Thirteen entries for twelve opinions, as slot 0 is not an opinion.
  std::vector<double> influence(13, 1.0);
  influence[3] = influence[9] = influence[12] = 2.5;
  EXPECT_EQ(SoleLeader(influence.data(), 12), 0);
  Random rng = Random::Seeded(11);
  std::vector<int> chosen(13, 0);
  constexpr int kTrials = 30000;
  for (int i = 0; i < kTrials; ++i) {
    // The copy foretells the draw without advancing rng: if Below(3) gives 1 on the copy,
    // PickLeader must choose the second tied opinion, 9. PickLeader then advances rng itself, so
    // the trials differ.
    Random copy = rng;
    const std::uint32_t draw = copy.Below(3);
    const Opinion pick = PickLeader(influence.data(), 12, rng);
    const std::vector<Opinion> tied{3, 9, 12};
    ASSERT_EQ(pick, tied[draw]) << "trial " << i;
    ++chosen[pick];
  }
  // Each a third: the standard deviation of a count is 82; allow five.
  for (const int k : {3, 9, 12}) EXPECT_NEAR(chosen[k], kTrials / 3, 410) << "opinion " << k;
  // Lifts one of the tied three above the other two at 2.5, so the tie is gone and 9 leads alone.
  influence[9] = 3.0;
  EXPECT_EQ(SoleLeader(influence.data(), 12), 9);
}

TEST(ManyOpinions, TheKernelCountsAsManyOpinionsAsItsLanesHoldAndScansMore) {
  // The cells hold only opinions 1 to 4 throughout; what changes between cases is the opinion
  // count in the parameters, and the kernel's choice has to follow that.
  const LatticeGrid lattice = LatticeOf({"1234", "4321"});
  for (const int rings : {1, 6, 24})
    for (const int opinions : {2, 4, 5, 9, 12, 255, 256, kMostOpinions}) {
      ModelParams params;
      params.rings = rings;
      params.opinionCount = opinions;
      InfluenceKernel kernel;
      kernel.Track(lattice, Neighbourhood::Of(params));
      // The expected value depends on the opinion count alone, so the number of rings must not
      // change whether the kernel counts.
      EXPECT_EQ(kernel.Counting(), opinions <= kCountedOpinions) << opinions << " opinions, " << rings << " rings";
      EXPECT_TRUE(kernel.Tracking()) << "beyond, it scans clipped rings";
    }
}

TEST(ManyOpinions, TheOpinionCountIsFromTwoToTheMostWithAShareEach) {
  ModelParams params;
  params.opinionCount = kMostOpinions;
  params.shares.assign(kMostOpinions, 1.0 / kMostOpinions);
  EXPECT_NO_THROW(CheckParams(params));
  params.opinionCount = kMostOpinions + 1;
  // The shares grow with the count, so that the count is the one thing that can be refused here.
  params.shares.assign(kMostOpinions + 1, 1.0 / (kMostOpinions + 1));
  EXPECT_THROW(CheckParams(params), InputError);
  params.opinionCount = 12;
  params.shares.assign(11, 1.0 / 11);
  // Caught by hand rather than with EXPECT_THROW, because the message is checked too. The failure
  // after the call reports the case in which nothing is thrown.
  try {
    CheckParams(params);
    ADD_FAILURE() << "eleven shares for twelve opinions were taken";
  } catch (const InputError& error) {
    EXPECT_EQ(std::string(error.what()), "11 shares for 12 opinions");
  }
}

// Everything a run shows, round by round.
struct Played {
  std::vector<std::string> log;
  std::vector<LatticeGrid> lattices;
  // The first value drawn after the run, which shows up a run that took a different number of
  // draws even where its lattices match.
  std::uint64_t next = 0;
};

// Plays one run from `start` with a fixed seed, so that runs differ only by the parameters, the
// method and the thread count passed in.
Played Play(const ModelParams& params, const LatticeGrid& start, PlayOptions::Influences method, int threads) {
  ModelState state;
  state.Rng = Random::Seeded(21);
  RecordingView view;
  Played played;
  // Set before the driver runs, so that no round is missed. The lattice is copied, as the state
  // goes on changing after the callback returns.
  view.onRoundEnded = [&](const ModelState& s, const RunState&) { played.lattices.push_back(s.Lattice); };
  RunDriver driver(state, params, view, view, {method, threads});
  driver.StartFrom(start);
  driver.Run();
  played.log = view.log;
  // Read only once the run is over, since drawing it advances the generator.
  played.next = state.Rng.Next();
  return played;
}

void ExpectSamePlay(const Played& actual, const Played& expected, const std::string& what) {
  EXPECT_EQ(actual.log, expected.log) << what;
  EXPECT_EQ(actual.lattices, expected.lattices) << what;
  EXPECT_EQ(actual.next, expected.next) << what << ": the draws differ";
}

struct RunCase {
  const char* name;
  DistanceLaw distance;
  int rings;
  bool synchronous;
  bool accumulative;
};
// GoogleTest finds this by its name and the argument's type, and prints a failing case by name
// instead of as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ManyOpinionRuns : public testing::TestWithParam<RunCase> {
 protected:
  ModelParams ParamsWith(int opinions) const {
    const RunCase& c = GetParam();
    // Designated initialisers must follow the order in which ModelParams declares its members;
    // those left out keep their defaults.
    ModelParams params{.width = 30,
                       .height = 20,
                       .rings = c.rings,
                       .distance = c.distance,
                       .accumulative = c.accumulative,
                       .order = c.synchronous ? UpdateOrder::Synchronous : UpdateOrder::Asynchronous,
                       .roundLimit = 12};
    params.opinionCount = opinions;
    // As many shares as opinions, which CheckParams demands, all of them equal.
    params.shares.assign(static_cast<std::size_t>(opinions), 1.0 / opinions);
    return params;
  }
};

// A run of twelve opinions whose lattice holds only opinions 1 to 4 gives
// the others no influence, so it plays exactly as the run of four does on
// the kernel: every tie drawn, every round, on any threads.
TEST_P(ManyOpinionRuns, TwelveOpinionsOnALatticeOfFourPlayAsFourOnTheKernel) {
  const LatticeGrid start = [] {
    LatticeGrid lattice(30, 20);
    Random rng = Random::Seeded(4);
    for (int x = 1; x <= 30; ++x)
      for (int y = 1; y <= 20; ++y) lattice[x][y] = static_cast<Opinion>(rng.Below(4) + 1);
    return lattice;
  }();
  const Played four = Play(ParamsWith(4), start, PlayOptions::Influences::Kernel, 1);
  // Guards the comparisons below: a run that stopped almost at once would match others while
  // showing little.
  ASSERT_GE(four.lattices.size(), 3u) << "the run should play at least two rounds";
  for (const int threads : {1, 2, 7}) {
    const std::string what = std::to_string(threads) + " threads";
    ExpectSamePlay(Play(ParamsWith(12), start, PlayOptions::Influences::Kernel, threads), four, what);
    // The ring scan is held to the same reference, so both methods must agree with the run of
    // four, not merely with each other.
    ExpectSamePlay(Play(ParamsWith(12), start, PlayOptions::Influences::RingScan, threads), four, what + ", ring scan");
  }
}

// With noise, twelve opinions drawn from: the same run on any threads.
TEST_P(ManyOpinionRuns, TwelveOpinionsWithNoiseAreTheSameOnAnyThreads) {
  ModelParams params = ParamsWith(12);
  params.noise = 0.05;
  const LatticeGrid start = [] {
    LatticeGrid lattice(30, 20);
    // Seven shares no factor with 12, so any twelve neighbouring columns of a row hold all twelve
    // opinions. At x = 8, y = 1 the sum is 59, whose remainder 11 gives opinion 12.
    for (int x = 1; x <= 30; ++x)
      for (int y = 1; y <= 20; ++y) lattice[x][y] = static_cast<Opinion>((x * 7 + y * 3) % 12 + 1);
    return lattice;
  }();
  const Played one = Play(params, start, PlayOptions::Influences::Kernel, 1);
  // One thread is the reference already, so only the larger counts are played again.
  for (const int threads : {2, 7})
    ExpectSamePlay(Play(params, start, PlayOptions::Influences::Kernel, threads), one,
                   std::to_string(threads) + " threads");
  bool twelve = false;  // the noise brings every opinion into play
  for (const LatticeGrid& lattice : one.lattices)
    for (int x = 1; x <= 30; ++x)
      for (int y = 1; y <= 20; ++y) twelve |= lattice[x][y] == 12;
  EXPECT_TRUE(twelve);
}

// Each law runs with accumulated influence in both update orders, and the last case covers the
// fraction form. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ManyOpinionRuns,
                         testing::Values(RunCase{"NearestAsync", DistanceLaw::Nearest(), 24, false, true},
                                         RunCase{"NearestSync", DistanceLaw::Nearest(), 24, true, true},
                                         RunCase{"SquareSixRingsAsync", DistanceLaw::Power(2), 6, false, true},
                                         RunCase{"SquareSixRingsSync", DistanceLaw::Power(2), 6, true, true},
                                         RunCase{"FlatFractionSync", DistanceLaw::Power(0), 4, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vestrel
