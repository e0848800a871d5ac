// The cores a process may use: its control group's quota read from the
// files' texts, and its processor affinity as the default --jobs counts it.

#include "experiment/cpu_quota.h"

#include <gtest/gtest.h>

#include "experiment/platform.h"
#include "experiment/sweep_plan.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace vestrel {
namespace {

TEST(CpuQuota, Cgroup2CpuMaxGivesTheCoresRoundedUp) {
  const struct {
    const char* text;
    std::optional<int> cores;
  } cases[] = {
      {"max 100000\n", std::nullopt}, {"200000 100000\n", 2}, {"150000 100000\n", 2},    {"50000 100000", 1},
      {"400000 100000", 4},           {"", std::nullopt},     {"garbage", std::nullopt}, {"100000", std::nullopt},
      {"0 100000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CoresOfCpuMax(c.text), c.cores) << '"' << c.text << '"';
}

TEST(CpuQuota, Cgroup1QuotaAndPeriodGiveTheCoresRoundedUp) {
  EXPECT_EQ(CoresOfCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(CoresOfCfsQuota("300000\n", "100000\n"), 3);
  EXPECT_EQ(CoresOfCfsQuota("250000\n", "100000\n"), 3);
  EXPECT_EQ(CoresOfCfsQuota("", "100000\n"), std::nullopt) << "no file";
  EXPECT_EQ(CoresOfCfsQuota("300000\n", ""), std::nullopt) << "no file";
}

TEST(CpuQuota, TheProcessCgroupPathOfEachHierarchy) {
  const char* text =
      "12:cpuset:/\n"
      "4:cpu,cpuacct:/slurm/uid_1000/job_42\n"
      "2:memory:/other\n"
      "0::/user.slice/session-3.scope\n";
  EXPECT_EQ(CgroupPathOf(text, ""), "/user.slice/session-3.scope");
  EXPECT_EQ(CgroupPathOf(text, "cpu"), "/slurm/uid_1000/job_42");
  EXPECT_EQ(CgroupPathOf(text, "cpuacct"), "/slurm/uid_1000/job_42");
  EXPECT_EQ(CgroupPathOf(text, "cpus"), "");
  EXPECT_EQ(CgroupPathOf("1:cpu:/a\n", ""), "") << "v1 only";
}

#if defined(__linux__)
// Under `taskset -c N` (or a batch job's cores) the default --jobs takes
// that one core, not the machine's.
TEST(UsableCores, TheDefaultJobsKeepToTheProcessorAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int cores = platform::UsableCores();
  const int jobs = SweepPlan{}.Jobs();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(cores, 1);
  EXPECT_EQ(jobs, 1);
  EXPECT_EQ(platform::UsableCores(), CPU_COUNT(&all)) << "affinity restored";
}
#endif

}  // namespace
}  // namespace vestrel
