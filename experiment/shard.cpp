#include "experiment/shard.h"

#include <charconv>

#include "model/input_error.h"

namespace vestrel {
namespace {

// A whole decimal number in 1..int max, or nothing.
bool ReadCount(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && value >= 1;
}

}  // namespace

Shard ParseShard(const std::string& text) {
  const std::string_view view(text);
  const auto slash = view.find('/');
  Shard shard;
  if (slash == std::string_view::npos || !ReadCount(view.substr(0, slash), shard.index) ||
      !ReadCount(view.substr(slash + 1), shard.count) || shard.index > shard.count)
    throw InputError("--shard: '" + text + "' is not K/N with whole numbers 1 <= K <= N");
  return shard;
}

RunRange ShardRange(int total, Shard shard) {
  // Shard k takes the runs after floor((k - 1) * total / N) up to floor(k * total / N).
  const auto end = [&](int k) { return static_cast<int>(static_cast<long long>(k) * total / shard.count); };
  return {end(shard.index - 1) + 1, end(shard.index)};
}

}  // namespace vestrel
