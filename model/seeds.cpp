#include "model/seeds.h"

#include "model/mix.h"

namespace vestrel {
namespace {

// Absorbs one word; a bijection of the state for every word.
std::uint64_t Absorb(std::uint64_t state, std::uint64_t word) { return Mix64(state ^ word) + 0x9E3779B97F4A7C15ull; }

}  // namespace

std::uint64_t DeriveSeed(std::uint64_t base, std::string_view point, std::uint64_t replicate) {
  std::uint64_t state = Absorb(0x76657374726C7364ull, base);
  // The text eight bytes at a time, little-endian whatever the machine, then
  // its length, so that texts differing only in trailing zero bytes differ.
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < point.size(); ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(point[i])} << (8 * (i % 8));
    if (i % 8 == 7) {
      state = Absorb(state, word);
      word = 0;
    }
  }
  if (point.size() % 8 != 0) state = Absorb(state, word);
  state = Absorb(state, point.size());
  return Mix64(Absorb(state, replicate));
}

}  // namespace vestrel
