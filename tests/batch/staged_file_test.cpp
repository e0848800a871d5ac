/*
 * Checks that an output file is built aside and takes effect only on commit. The tests follow the
 * order Write, Finish, Commit, and look at the directory in between or afterwards, so a leftover
 * staging file or an early replacement would show. Further cases cover paths refused at
 * construction and, on POSIX, modes, links, FIFOs and devices.
 */
#include "batch/staged_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <thread>

#include "model/input_error.h"
#include "scratch_dir.h"

namespace vestrel {
namespace {

using Files = std::map<std::string, std::string>;

TEST(StagedFile, ReplacesTheFileOnlyWhenCommitted) {
  ScratchDir dir;
  dir.Write("out.csv", "old");
  StagedFile file(dir.Path("out.csv"));
  file.Write("new\n");
  file.Write(std::string(100000, 'x'));  // more than one buffer
  EXPECT_EQ(dir.Read("out.csv"), "old");
  file.Finish();
  // Finish alone must not touch the target; the old text stays until Commit.
  EXPECT_EQ(dir.Read("out.csv"), "old");
  file.Commit();
  // Comparing the whole directory also proves that the staging file is gone.
  EXPECT_EQ(dir.Files(), (Files{{"out.csv", "new\n" + std::string(100000, 'x')}}));
}

TEST(StagedFile, AbandonedFileLeavesTheOldOneAndNoStagingFile) {
  ScratchDir dir;
  dir.Write("out.csv", "old");
  {
    StagedFile file(dir.Path("out.csv"));
    file.Write("half");
    EXPECT_EQ(dir.Files().size(), 2u);  // the staging file sits beside the file
  }
  EXPECT_EQ(dir.Files(), (Files{{"out.csv", "old"}}));
}

#ifndef _WIN32  // Windows paths stop at 260 characters in all
// The staging name is short and fixed: any name the system allows can be replaced.
TEST(StagedFile, TheLongestFileNameCanBeWritten) {
  ScratchDir dir;
  // 255 characters is the usual limit for one name, so a staging name made by adding a suffix to
  // the target's would be too long.
  const std::string name(255, 'n');
  StagedFile file(dir.Path(name));
  file.Write("x");
  file.Finish();
  file.Commit();
  EXPECT_EQ(dir.Files(), (Files{{name, "x"}}));
}
#endif

struct Refused {
  const char* name;
  std::string path;       // relative to the scratch folder
  std::string complaint;  // the whole message after the path
};

TEST(StagedFile, UnwritablePathsAreRefusedUpFrontSayingWhy) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.Path("sub"));
  const Files before = dir.Files();
  for (const Refused& c :
       {Refused{"MissingFolder", "missing/out.csv", "the folder " + dir.Path("missing") + " does not exist"},
        Refused{"Directory", "sub", "is a directory"},
        Refused{"TrailingSeparator", "nothere/", "ends in a separator, so it names a folder, not a file"},
        Refused{"Empty", "", "empty path"}}) {
    // The empty path is passed as it is; joined to the scratch folder it would name that folder
    // and test a different refusal.
    const std::string path = c.path.empty() ? "" : dir.Path(c.path);
    try {
      StagedFile file(path);
      ADD_FAILURE() << c.name << " accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + c.complaint) << c.name;
    }
    // A refused path must leave nothing behind, neither a staging file nor a created folder.
    EXPECT_EQ(dir.Files(), before) << c.name;
  }
}

#ifndef _WIN32  // permission bits, links, FIFOs and devices are POSIX's
TEST(StagedFile, NewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
  ScratchDir dir;
  // The umask belongs to the whole process, so it is put back after the loop. With 022 a new file
  // created with 0666 ends up as 0644, which differs from the 0600 given to the kept file.
  const mode_t mask = ::umask(022);
  dir.Write("kept.csv", "old");
  ASSERT_EQ(::chmod(dir.Path("kept.csv").c_str(), 0600), 0);
  for (const char* name : {"new.csv", "kept.csv"}) {
    StagedFile file(dir.Path(name));
    file.Finish();
    file.Commit();
  }
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(dir.Path("new.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  ASSERT_EQ(::stat(dir.Path("kept.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(StagedFile, ALinkIsFollowedAndItsTargetReplaced) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.Path("real"));
  dir.Write("real/data.csv", "old");
  // The link's target is relative, so it is resolved from the folder that holds the link and not
  // from the working directory.
  std::filesystem::create_symlink("real/data.csv", dir.Path("link.csv"));
  StagedFile file(dir.Path("link.csv"));
  file.Write("new");
  file.Finish();
  file.Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link.csv")));
  EXPECT_EQ(dir.Read("real/data.csv"), "new");
}

// Opening a FIFO for writing normally blocks until someone reads it. No reader exists during the
// first three calls, so they must not wait for one.
TEST(StagedFile, AFifoIsWrittenThroughOnlyAtCommitAndStaysAFifo) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  StagedFile file(dir.Path("pipe"));
  file.Write("through the pipe\n");
  file.Finish();
  std::string received;
  // The reader has to start before Commit, because the two opens wait for each other and would
  // hang in a single thread.
  std::thread reader([&] { received = dir.Read("pipe"); });  // blocks until the writer opens it
  file.Commit();                                             // writes and closes its end, so the reader ends
  reader.join();
  EXPECT_EQ(received, "through the pipe\n");
  struct stat info {};
  ASSERT_EQ(::stat(dir.Path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(StagedFile, ADeviceIsWrittenThroughAndNeverReplaced) {
  StagedFile file("/dev/null");
  file.Write("discarded");
  file.Finish();
  file.Commit();
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  // Had Commit renamed a staging file over the path, this would be a regular file and not a
  // character device.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}
#endif

}  // namespace
}  // namespace vestrel
