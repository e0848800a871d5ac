#include "batch/commit.h"

#include <gtest/gtest.h>

#include "batch/platform.h"
#include "model/input_error.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

using Files = std::map<std::string, std::string>;
namespace fs = std::filesystem;

// Two old files replaced, one new file, and one old file that goes.
std::vector<Replacement> FourChanges(const ScratchDir& dir) {
  dir.Write("a.csv", "old a");
  dir.Write("b.csv", "old b");
  dir.Write("gone.txt", "old gone");
  dir.Write(".vestrel-stageA", "new a");
  dir.Write(".vestrel-stageB", "new b");
  dir.Write(".vestrel-stageC", "new c");
  return {{dir.Path(".vestrel-stageA"), dir.Path("a.csv")},
          {dir.Path(".vestrel-stageC"), dir.Path("c.csv")},
          {{}, dir.Path("gone.txt")},
          {dir.Path(".vestrel-stageB"), dir.Path("b.csv")}};
}

TEST(CommitReplacements, PutsEveryFileInPlaceAndLeavesNothingAside) {
  ScratchDir dir;
  CommitReplacements(FourChanges(dir));
  EXPECT_EQ(dir.Files(), (Files{{"a.csv", "new a"}, {"b.csv", "new b"}, {"c.csv", "new c"}}));
}

TEST(CommitReplacements, AFailedStepPutsEveryOldFileBack) {
  ScratchDir dir;
  std::vector<Replacement> changes = FourChanges(dir);
  // The last rename meets a folder that is not empty, after the others were made.
  fs::create_directories(dir.Path("d/inside"));
  dir.Write(".vestrel-stageD", "new d");
  changes.push_back({dir.Path(".vestrel-stageD"), dir.Path("d")});
  try {
    CommitReplacements(changes);
    FAIL() << "the commit succeeded";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("every output was left as it was"), std::string::npos) << e.what();
  }
  // The staged files are the caller's to remove; every old file is back, no new one stays.
  Files files = dir.Files();
  EXPECT_EQ(files["a.csv"], "old a");
  EXPECT_EQ(files["b.csv"], "old b");
  EXPECT_EQ(files["gone.txt"], "old gone");
  EXPECT_EQ(files.count("c.csv"), 0u);
  EXPECT_EQ(files["d"], "<directory>");
  for (const auto& [name, text] : files) EXPECT_EQ(name.find("-old"), std::string::npos) << name;
  for (const auto& [name, text] : files) EXPECT_EQ(name.find(".vestrel-commit"), std::string::npos) << name;
}

// A journal as a commit cut short leaves it: the moves, then how far it got.
std::string Journal(const std::vector<std::array<std::string, 3>>& moves, const std::string& tail) {
  std::string text = "vestrel commit 1\n";
  for (const auto& move : moves)
    for (const std::string& name : move) text += name + '\0';
  return text + tail;
}

struct Interrupted {
  const char* when;
  Files before;  // the folder as the killed commit left it
  Files after;   // once recovered
  bool said;     // whether the user hears of it
};

class InterruptedCommit : public ::testing::TestWithParam<Interrupted> {};

const std::vector<std::array<std::string, 3>> kMoves = {
    {".vestrel-s1", ".vestrel-s1-old", "a.csv"},    // replaced an old a.csv
    {".vestrel-s2", "", "c.csv"},                   // a new file
    {"", ".vestrel-commit-j1-gone-2", "gone.txt"},  // an old file that goes
};

TEST_P(InterruptedCommit, IsPutBackOrFinished) {
  ScratchDir dir;
  for (const auto& [name, text] : GetParam().before) dir.Write(name, text);
  const std::vector<std::string> said = RecoverInterruptedCommits(dir.Path(""));
  EXPECT_EQ(dir.Files(), GetParam().after);
  EXPECT_EQ(said.size(), GetParam().said ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Journals, InterruptedCommit,
                         ::testing::Values(
                             // Killed while writing the journal: nothing was moved; staged files go.
                             Interrupted{"journal torn",
                                         {{".vestrel-commit-j1", Journal({kMoves[0], kMoves[1]}, "")},
                                          {".vestrel-s1", "new a"},
                                          {".vestrel-s2", "new c"},
                                          {"a.csv", "old a"},
                                          {"gone.txt", "old gone"}},
                                         {{"a.csv", "old a"}, {"gone.txt", "old gone"}},
                                         false},
                             // Killed halfway: a.csv aside and the new one in, c.csv in, gone.txt not yet aside.
                             Interrupted{"halfway",
                                         {{".vestrel-commit-j1", Journal(kMoves, "\x02")},
                                          {".vestrel-s1-old", "old a"},
                                          {"a.csv", "new a"},
                                          {"c.csv", "new c"},
                                          {"gone.txt", "old gone"}},
                                         {{"a.csv", "old a"}, {"gone.txt", "old gone"}},
                                         true},
                             // Killed between moving a.csv aside and moving its new file in.
                             Interrupted{"between the two renames of a file",
                                         {{".vestrel-commit-j1", Journal(kMoves, "\x02")},
                                          {".vestrel-s1-old", "old a"},
                                          {".vestrel-s1", "new a"},
                                          {".vestrel-s2", "new c"},
                                          {"gone.txt", "old gone"}},
                                         {{"a.csv", "old a"}, {"gone.txt", "old gone"}},
                                         true},
                             // Killed after every file was in: only the old ones are left to remove.
                             Interrupted{"done",
                                         {{".vestrel-commit-j1", Journal(kMoves, "\x02\x01")},
                                          {".vestrel-s1-old", "old a"},
                                          {"a.csv", "new a"},
                                          {"c.csv", "new c"},
                                          {".vestrel-commit-j1-gone-2", "old gone"}},
                                         {{"a.csv", "new a"}, {"c.csv", "new c"}},
                                         false}),
                         [](const auto& info) {
                           std::string name = info.param.when;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(InterruptedCommit, ALiveCommitIsLeftAlone) {
  ScratchDir dir;
  dir.Write(".vestrel-s1-old", "old a");
  dir.Write("a.csv", "new a");
  platform::File journal(dir.Path(".vestrel-commit-"), platform::File::Open::kCreateUnique);
  ASSERT_TRUE(journal.TryLock());
  ASSERT_FALSE(journal.Write(Journal({kMoves[0]}, "\x02")));
  ASSERT_FALSE(journal.Sync());
  EXPECT_TRUE(RecoverInterruptedCommits(dir.Path("")).empty());
  EXPECT_EQ(dir.Read("a.csv"), "new a");
  EXPECT_EQ(dir.Read(".vestrel-s1-old"), "old a");
}

}  // namespace
}  // namespace vestrel
