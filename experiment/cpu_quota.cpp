/*
 * Works out a core count from the texts of control group files, and finds the group's path in a
 * process's listing. Both quota forms go through LeadingNumber and CoresOf, so a missing,
 * unreadable, zero or negative number gives no count in either.
 */
#include "experiment/cpu_quota.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace vestrel {
namespace {

// The whole number at the start of `text` after any blanks, and the rest.
std::optional<std::int64_t> LeadingNumber(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "max" ends here, as it starts with no digit; "-1" is read as a number and left to CoresOf to
  // refuse.
  if (error != std::errc{}) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

std::optional<int> CoresOf(std::optional<std::int64_t> quota, std::optional<std::int64_t> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  // Rounds up: a quota of 150000 in a period of 100000 gives 249999 / 100000 = 2 cores.
  const std::int64_t cores = (*quota + *period - 1) / *period;
  return static_cast<int>(std::min<std::int64_t>(cores, 1 << 20));
}

}  // namespace

std::optional<int> CoresOfCpuMax(std::string_view cpuMax) {
  // Read in a statement of its own, because it moves cpuMax on to the period and the order of
  // evaluating arguments is not fixed.
  std::optional<std::int64_t> quota = LeadingNumber(cpuMax);
  return quota ? CoresOf(quota, LeadingNumber(cpuMax)) : std::nullopt;
}

std::optional<int> CoresOfCfsQuota(std::string_view quota, std::string_view period) {
  return CoresOf(LeadingNumber(quota), LeadingNumber(period));
}

std::string CgroupPathOf(std::string_view procSelfCgroup, std::string_view controller) {
  while (!procSelfCgroup.empty()) {
    const std::size_t end = procSelfCgroup.find('\n');
    std::string_view line = procSelfCgroup.substr(0, end);
    // The line is taken off before any `continue`, or the loop would not end.
    procSelfCgroup.remove_prefix(end == std::string_view::npos ? procSelfCgroup.size() : end + 1);
    // hierarchy-ID:controller-list:path
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first), controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = line.substr(second + 1);
    if (controller.empty()) {
      if (id == "0" && controllers.empty()) return std::string(path);
      continue;
    }
    // Compares whole names, so "cpu" matches in "cpu,cpuacct" but not in "cpuacct" alone.
    for (std::string_view rest = controllers; !rest.empty();) {
      const std::size_t comma = rest.find(',');
      if (rest.substr(0, comma) == controller) return std::string(path);
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
  }
  return {};
}

}  // namespace vestrel
