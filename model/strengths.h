#pragma once
// Agents' own strengths: how strongly each presses on agents of other
// opinions (persuasiveness) and on agents of its own (supportiveness). In
// fixed point, units of 2^-32, so that every sum of them is an exact whole
// number, whatever the order it is added in. Drawn strengths lie in [0, 1),
// given ones in [0, 256): the strengths of every agent of the largest
// lattice add up to less than 2^64 units.

#include <cstdint>
#include <string>
#include <vector>

namespace vestrel {

// Where agents' strengths come from: all 1 (the rule of equals), drawn
// uniformly at the start, or given per agent.
enum class StrengthKind { Equal, Uniform, Given };

inline constexpr double kStrengthUnit = 0x1p-32;                           // the value of one unit
inline constexpr std::uint64_t kStrengthLimit = std::uint64_t{256} << 32;  // units; given strengths stay below

struct AgentStrengths {
  int width = 0, height = 0;  // the lattice they are for
  std::string source;         // where they were read from, for the tables
  // By cell index s = 1..W*H at s - 1 (LatticeGrid::IndexOf), in units.
  std::vector<std::uint64_t> persuasiveness, supportiveness;

  bool Empty() const { return persuasiveness.empty(); }
  bool operator==(const AgentStrengths&) const = default;
};

}  // namespace vestrel
