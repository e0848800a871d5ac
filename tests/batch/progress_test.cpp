/*
 * Pins the exact text of the progress line from fixed counts and seconds, then what a Progress
 * object writes to a string stream when shown and when not.
 */
#include "batch/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vestrel {
namespace {

struct ProgressCase {
  int done, total;
  double seconds;
  const char* text;
};

TEST(ProgressText, ShowsDoneOfTotalRateAndTimeLeft) {
  for (const ProgressCase& c : {
           // Rate is done / seconds and time left is remaining / rate: 50 in 4 s gives 12.5, so
           // 150 more take 12 s. With nothing done there is no rate, so both parts are dropped.
           ProgressCase{0, 200, 0.0, "runs 0 of 200"},
           ProgressCase{0, 200, 3.0, "runs 0 of 200"},
           ProgressCase{50, 200, 4.0, "runs 50 of 200, 12.5 runs/s, 0:12 left"},
           ProgressCase{1, 3601, 1.0, "runs 1 of 3601, 1 runs/s, 1:00:00 left"},
           ProgressCase{3, 10, 90.0, "runs 3 of 10, 0.0333 runs/s, 3:30 left"},
           ProgressCase{200, 200, 16.0, "runs 200 of 200, 12.5 runs/s, 0:00 left"},
       })
    EXPECT_EQ(ProgressText(c.done, c.total, c.seconds), c.text);
}

TEST(Progress, NotShownWritesNothing) {
  std::ostringstream out;
  Progress progress(out, false, 10);
  progress.Update(3);
  progress.Clear();
  EXPECT_EQ(out.str(), "");
}

TEST(Progress, ShownDrawsOneLineAndClearsIt) {
  std::ostringstream out;
  Progress progress(out, true, 10);
  progress.Update(0);
  EXPECT_EQ(out.str(), "\rruns 0 of 10");
  progress.Clear();
  // The 12 spaces match the length of "runs 0 of 10", so a longer text needs more.
  EXPECT_EQ(out.str(), "\rruns 0 of 10\r" + std::string(12, ' ') + "\r");
  progress.Clear();  // nothing on screen any more
  // Still 1 + 12 + 1 + 12 + 1 characters, so the second Clear added nothing.
  EXPECT_EQ(out.str().size(), 27u);
}

}  // namespace
}  // namespace vestrel
