#pragma once
// Files of agents' strengths: a CSV file with the header
// "x,y,persuasiveness,supportiveness" and one row for each agent of a
// W x H lattice, in any order; W and H are the largest x and y. Each
// strength is a plain decimal from 0 to below 256, taken to the nearest
// unit of 2^-32. A final newline and CRLF line ends are accepted.

#include <string>
#include <string_view>

#include "model/strengths.h"

namespace vestrel {

inline constexpr std::string_view kStrengthHeader = "x,y,persuasiveness,supportiveness";

// Reads the text of a strength file; `name` names it in the error
// messages. Throws InputError naming the line (and column) of the first
// fault: a bad header, row or number, an agent twice or missing, a lattice
// past the largest.
AgentStrengths ParseStrengths(std::string_view text, const std::string& name);

// Reads and parses the strength file at `path`.
AgentStrengths ReadStrengthFile(const std::string& path);

// The file text of `strengths`, rows in cell order, each strength in the
// shortest decimal that reads back as its unit.
std::string FormatStrengths(const AgentStrengths& strengths);

// A digest of the strengths themselves (not of a file's spelling of them),
// sixteen hexadecimal digits: the same strengths give the same digest.
std::string StrengthsDigest(const AgentStrengths& strengths);

}  // namespace vestrel
