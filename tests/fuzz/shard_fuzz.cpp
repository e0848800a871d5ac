// Any text as a shard (K/N), any run count, either form: a shard whose runs lie within
// the run list (none, for a shard past the runs), or an InputError; never a crash or
// undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "experiment/shard.h"
#include "model/input_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::int32_t total = 0;
  std::memcpy(&total, data, 4);
  if (total < 0) total = -(total + 1);
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  try {
    vestrel::Shard shard = vestrel::ParseShard(text, [](const char*) -> const char* { return nullptr; });
    for (const bool dealt : {false, true}) {
      shard.dealt = dealt;
      const vestrel::RunRange range = vestrel::ShardRange(total, shard);
      // An empty shard (more shards than runs) holds no run to lie outside.
      if (range.Count() > 0 && (range.first < 1 || range.last > total)) std::abort();
      if (range.Count() > std::int64_t{total} / shard.count + 1) std::abort();
    }
  } catch (const vestrel::InputError&) {
  }
  return 0;
}
