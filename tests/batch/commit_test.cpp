#include "batch/commit.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "experiment/platform.h"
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

#ifndef _WIN32
// A FIFO that takes a target's place while the sweep runs stays, whether the
// commit is one rename or several.
class FifoAtTheCommit : public ::testing::TestWithParam<int> {};

TEST_P(FifoAtTheCommit, IsLeftAsItIs) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("a.csv").c_str(), 0644), 0);
  dir.Write(".vestrel-stageA", "new a");
  std::vector<Replacement> changes = {{dir.Path(".vestrel-stageA"), dir.Path("a.csv")}};
  if (GetParam() == 2) {
    dir.Write(".vestrel-stageB", "new b");
    changes.push_back({dir.Path(".vestrel-stageB"), dir.Path("b.csv")});
  }
  try {
    (void)CommitReplacements(changes);
    FAIL() << "the commit succeeded";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("a.csv: cannot replace it: it is no longer a regular file"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(fs::is_fifo(dir.Path("a.csv")));
  EXPECT_FALSE(fs::exists(dir.Path("b.csv")));
}

INSTANTIATE_TEST_SUITE_P(OutputsCommitted, FifoAtTheCommit, ::testing::Values(1, 2));
#endif

// A journal that a commit of this program could not have left: each is
// refused, naming it, and nothing inside its folder or out of it changes.
struct Planted {
  const char* what;
  // The journal's text, given the path from the folder to a file outside it.
  std::function<std::string(const std::string& outside)> journal;
};

class PlantedJournal : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedJournal, IsRefusedAndTouchesNothing) {
  ScratchDir dir, elsewhere;
  elsewhere.Write("victim", "precious");
  dir.Write("mine.txt", "mine");
  dir.Write(".vestrel-s1-old", "old a");
  dir.Write("a.csv", "new a");
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0644), 0);
#endif
  const fs::path outside = fs::path("..") / fs::path(elsewhere.Path("")).parent_path().filename() / "victim";
  dir.Write(".vestrel-commit-j1", GetParam().journal(outside.string()));
  const Files before = dir.Files(), beforeElsewhere = elsewhere.Files();
  try {
    (void)RecoverInterruptedCommits(dir.Path(""));
    FAIL() << "the journal was not refused";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(dir.Path(".vestrel-commit-j1") + ": refused as a commit's journal: ", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(dir.Files(), before);
  EXPECT_EQ(elsewhere.Files(), beforeElsewhere);
}

std::vector<Planted> PlantedJournals() {
  std::vector<Planted> cases = {
      {"a set-aside file outside its folder",
       [](const std::string& outside) {
         return Journal({{"", outside, "x"}}, "\x02\x01");
       }},
      {"an absolute name",
       [](const std::string& outside) {
         return Journal({{"", fs::absolute(outside).lexically_normal().string(), "x"}}, "\x02\x01");
       }},
      {"a target outside its folder",
       [](const std::string& outside) {
         return Journal({{".vestrel-s1", ".vestrel-s1-old", outside}}, "\x02");
       }},
      {"a new file outside its folder",
       [](const std::string& outside) {
         return Journal({{".vestrel-s9", "", outside}}, "\x02");
       }},
      {"an empty target",
       [](const std::string&) {
         return Journal({{".vestrel-s9", "", ""}}, "\x02");
       }},
      {"a file of the user's set aside",
       [](const std::string&) {
         return Journal({{"", "mine.txt", "x"}}, "\x02\x01");
       }},
      {"a text that is not a journal", [](const std::string&) { return std::string("hello\n"); }},
      {"another folder's file that is no journal",
       [](const std::string& outside) {
         return "vestrel commit 2\n" + fs::absolute(outside).lexically_normal().string() + '\0' + '\0' +
                Journal({kMoves[0]}, "\x02").substr(17);
       }},
      {"more than any journal holds",
       [](const std::string&) { return Journal({}, std::string(std::size_t{17} << 20, '\0')); }},
  };
#ifndef _WIN32
  cases.push_back({"a FIFO as a target", [](const std::string&) {
                     return Journal({{".vestrel-s9", "", "fifo"}}, "\x02");
                   }});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Journals, PlantedJournal, ::testing::ValuesIn(PlantedJournals()), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

#ifndef _WIN32
TEST(PlantedJournal, ALinkNamedAsAJournalIsRefused) {
  ScratchDir dir, elsewhere;
  elsewhere.Write("journal", Journal({kMoves[0]}, "\x02"));
  fs::create_symlink(elsewhere.Path("journal"), dir.Path(".vestrel-commit-j1"));
  EXPECT_THROW((void)RecoverInterruptedCommits(dir.Path("")), InputError);
  EXPECT_TRUE(fs::is_symlink(dir.Path(".vestrel-commit-j1")));
  EXPECT_EQ(elsewhere.Read("journal"), Journal({kMoves[0]}, "\x02"));
}
#endif

// A commit across two folders cut short: the journal of the first folder
// decides for both, whichever folder is recovered.
std::string JournalOfTwo(const std::string& partner, const std::vector<std::array<std::string, 3>>& moves,
                         const std::string& tail) {
  return "vestrel commit 2\n" + partner + '\0' + '\0' + Journal(moves, tail).substr(17);
}

struct TwoFolders {
  const char* when;
  const char* firstTail;   // the first folder's journal's progress; nullptr: removed already
  const char* secondTail;  // the second's
  bool forward;            // whether recovery keeps the new files
};

class InterruptedCommitOfTwo : public ::testing::TestWithParam<TwoFolders> {};

TEST_P(InterruptedCommitOfTwo, IsFinishedOrUndoneInBoth) {
  ScratchDir first, second;
  const std::vector<std::array<std::string, 3>> moves = {{".vestrel-s1", ".vestrel-s1-old", "a.csv"}};
  const TwoFolders& when = GetParam();
  for (const ScratchDir* dir : {&first, &second}) {
    dir->Write(".vestrel-s1-old", "old a");
    dir->Write("a.csv", "new a");
  }
  if (when.firstTail) {
    first.Write(".vestrel-commit-j1", JournalOfTwo(second.Path(".vestrel-commit-j2"), moves, when.firstTail));
  } else {
    // Its part already undone.
    fs::remove(first.Path(".vestrel-s1-old"));
    first.Write("a.csv", "old a");
  }
  second.Write(".vestrel-commit-j2", JournalOfTwo(first.Path(".vestrel-commit-j1"), moves, when.secondTail));
  // Only the second folder is written into again.
  (void)RecoverInterruptedCommits(second.Path(""));
  const Files after{{"a.csv", when.forward ? "new a" : "old a"}};
  EXPECT_EQ(first.Files(), after);
  EXPECT_EQ(second.Files(), after);
}

INSTANTIATE_TEST_SUITE_P(Journals, InterruptedCommitOfTwo,
                         ::testing::Values(
                             // Every file in place and the first journal marked: both keep the new files.
                             TwoFolders{"first marked done", "\x02\x01", "\x02", true},
                             // Killed before the mark: both get their old files back.
                             TwoFolders{"neither marked", "\x02", "\x02", false},
                             // Killed while undoing, the first folder already put back.
                             TwoFolders{"first put back", nullptr, "\x02", false}),
                         [](const auto& info) {
                           std::string name = info.param.when;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace vestrel
