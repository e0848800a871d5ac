/*
 * Checks in a scratch folder that PendingFile gathers its text in a temporary and that the target
 * changes at Commit, not at Write or Finish. Comparing the folder's whole listing also catches a
 * temporary left behind.
 */
#include "batch/atomic_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "batch/batch_error.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

using Files = std::map<std::string, std::string>;

TEST(PendingFile, ReplacesTheFileOnlyWhenCommitted) {
  ScratchDir dir;
  dir.Write("out.csv", "old");
  PendingFile file(dir.Path("out.csv"));
  file.Write("new\n");
  file.Write(std::string(100000, 'x'));  // more than one buffer
  EXPECT_EQ(dir.Read("out.csv"), "old");
  file.Finish();
  EXPECT_EQ(dir.Read("out.csv"), "old");
  file.Commit();
  EXPECT_EQ(dir.Files(), (Files{{"out.csv", "new\n" + std::string(100000, 'x')}}));
}

TEST(PendingFile, AbandonedFileLeavesTheOldOneAndNoTemporary) {
  ScratchDir dir;
  dir.Write("out.csv", "old");
  {
    // The inner scope destroys the file without a Commit, which must remove the temporary.
    PendingFile file(dir.Path("out.csv"));
    file.Write("half");
    EXPECT_EQ(dir.Files().size(), 2u);  // the temporary sits beside the file
  }
  EXPECT_EQ(dir.Files(), (Files{{"out.csv", "old"}}));
}

#ifndef _WIN32  // permission bits and umask are POSIX's
TEST(PendingFile, NewFileGetsTheUsualMode) {
  ScratchDir dir;
  // The umask belongs to the whole process, so it is fixed for the test and restored before an
  // assertion can return early. 0666 without 022 gives 0644.
  const mode_t mask = ::umask(022);
  PendingFile file(dir.Path("out.csv"));
  file.Finish();
  file.Commit();
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(dir.Path("out.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}
#endif

TEST(PendingFile, UnwritablePathsAreRefusedUpFront) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.Path("sub"));
  const Files before = dir.Files();
  // A parent folder that does not exist, a folder as the target, and the same with a trailing
  // slash.
  for (const std::string& path : {dir.Path("missing/out.csv"), dir.Path("sub"), dir.Path("sub/")}) {
    try {
      PendingFile file(path);
      FAIL() << path << " accepted";
    } catch (const BatchError& e) {
      // Searching backwards from position 0 can match only at the very start of the message.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot write: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(dir.Files(), before) << path;
  }
}

}  // namespace
}  // namespace vestrel
