#pragma once
// The lines a run writes to the log.

#include <string>

namespace vestrel {

inline constexpr std::size_t kLogLineLength = 50;
inline constexpr const char* kEndOfJob = "Normal End of Job";

inline std::string CutToLogLine(std::string text) {
  if (text.size() > kLogLineLength) text.resize(kLogLineLength);
  return text;
}

// "12 : " for round 12; the first line of a run reads "0 : ".
inline std::string RoundStartLine(int round) { return CutToLogLine(std::to_string(round) + " : "); }

// "12 : 37  " for round 12 with 37 changes.
inline std::string RoundLine(int round, int changes) {
  return CutToLogLine(RoundStartLine(round) + std::to_string(changes) + "  ");
}

}  // namespace vestrel
