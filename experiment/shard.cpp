#include "experiment/shard.h"

#include <charconv>

#include "model/input_error.h"

namespace vestrel {
namespace {

// A whole decimal number in `least`..int max, or nothing.
bool ReadNumber(std::string_view text, int& value, int least) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value >= least;
}

// The variable `name` as a whole number of at least `least`.
int ArrayNumber(const char* name, int least, const char* (*environment)(const char*)) {
  const char* value = environment(name);
  if (value == nullptr) throw InputError(std::string("--shard slurm: ") + name + " is not set: not a SLURM job array");
  int number = 0;
  if (!ReadNumber(value, number, least))
    throw InputError(std::string("--shard slurm: ") + name + "='" + value + "' is not a whole number of at least " +
                     std::to_string(least));
  return number;
}

// The task of a SLURM job array. Its ids run from SLURM_ARRAY_TASK_MIN
// (0 by default, 1 for --array=1-N) up one at a time.
Shard SlurmShard(const char* (*environment)(const char*)) {
  const int count = ArrayNumber("SLURM_ARRAY_TASK_COUNT", 1, environment);
  const int least = ArrayNumber("SLURM_ARRAY_TASK_MIN", 0, environment);
  const int most = ArrayNumber("SLURM_ARRAY_TASK_MAX", 0, environment);
  const int id = ArrayNumber("SLURM_ARRAY_TASK_ID", 0, environment);
  // A stepped or listed array leaves gaps among the shards.
  if (static_cast<long long>(most) - least + 1 != count)
    throw InputError("--shard slurm: the array's " + std::to_string(count) + " tasks are not the ids " +
                     std::to_string(least) + " to " + std::to_string(most) + " one after another (--array=" +
                     std::to_string(least) + "-" + std::to_string(least + count - 1) + " is)");
  if (id < least || id > most)
    throw InputError("--shard slurm: SLURM_ARRAY_TASK_ID=" + std::to_string(id) + " is not in " +
                     std::to_string(least) + " to " + std::to_string(most));
  return {id - least + 1, count};
}

}  // namespace

Shard ParseShard(const std::string& text, const char* (*environment)(const char* name)) {
  if (text == "slurm") return SlurmShard(environment);
  const std::string_view view(text);
  const auto slash = view.find('/');
  Shard shard;
  if (slash == std::string_view::npos || !ReadNumber(view.substr(0, slash), shard.index, 0) ||
      !ReadNumber(view.substr(slash + 1), shard.count, 1) || shard.index > shard.count)
    throw InputError("--shard: '" + text + "' is not K/N with whole numbers 1 <= K <= N");
  // Never read as a 0-based index: 1/N would then name two shards.
  if (shard.index == 0)
    throw InputError("--shard: '" + text +
                     "' is not K/N with whole numbers 1 <= K <= N: shards count from 1 (--shard slurm reads a "
                     "SLURM job array's task from 0)");
  return shard;
}

void ParseShardForm(const std::string& text, Shard& shard) {
  if (text != "contiguous" && text != "round-robin")
    throw InputError("--shard-by: '" + text + "' is neither contiguous nor round-robin");
  shard.dealt = text == "round-robin";
}

RunRange ShardRange(int total, Shard shard) {
  if (shard.dealt) {
    if (shard.index > total) return {shard.index, shard.index - 1, shard.count};
    return {shard.index, shard.index + (total - shard.index) / shard.count * shard.count, shard.count};
  }
  // Shard k takes the runs after floor((k - 1) * total / N) up to floor(k * total / N).
  const auto end = [&](int k) { return static_cast<int>(static_cast<long long>(k) * total / shard.count); };
  return {end(shard.index - 1) + 1, end(shard.index)};
}

}  // namespace vestrel
