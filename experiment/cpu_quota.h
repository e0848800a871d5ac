#pragma once
// The processor time a Linux control group allows, read from the texts of
// its files, so that a default thread count asks for no more cores than the
// process may use. Pure text in, numbers out: the platform seam reads the
// files (platform_posix.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace vestrel {

// The cores a cgroup v2 `cpu.max` ("QUOTA PERIOD", or "max PERIOD") allows,
// rounded up; none without a quota or for text it cannot read.
std::optional<int> CoresOfCpuMax(std::string_view cpuMax);

// The cores a cgroup v1 quota and period (`cpu.cfs_quota_us`,
// `cpu.cfs_period_us`) allow, rounded up; none for a quota of -1 (no limit)
// or for text it cannot read.
std::optional<int> CoresOfCfsQuota(std::string_view quota, std::string_view period);

// The path of the process's cgroup in `/proc/self/cgroup` text: of the v2
// hierarchy ("0::/path") when `controller` is empty, else of the v1
// hierarchy whose controllers include `controller` ("4:cpu,cpuacct:/path").
// Empty when there is none.
std::string CgroupPathOf(std::string_view procSelfCgroup, std::string_view controller);

}  // namespace vestrel
