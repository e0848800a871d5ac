/*
 * Converts agents' strengths between CSV text and two row-major arrays of whole units, and digests
 * those units. ReadStrengthFile loads a bounded amount of text and hands it to ParseStrengths,
 * which first collects the rows while the lattice grows and only then places them, since a row's
 * cell index depends on the final width. FormatStrengths writes the units out again in the same
 * layout, and StrengthsDigest hashes them, so that two spellings of one value agree. Faults are
 * thrown as InputError.
 */
#include "experiment/strength_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "experiment/platform.h"
#include "model/input_error.h"
#include "model/lattice.h"
#include "model/number_text.h"
#include "model/params.h"

namespace vestrel {
namespace {

// The longest file of the largest lattice: a row of two coordinates and two
// strengths of a few dozen characters each.
constexpr std::size_t kLongestFile = static_cast<std::size_t>(kMaxAgents) * 96 + 64;

// Walks the text line by line without copying: each line is a view into `text`, which must outlive
// it. `number` is the line last returned, counted from 1, and stays there once the text ends.
struct LineReader {
  std::string_view text;
  std::size_t at = 0;
  int number = 0;

  bool Next(std::string_view& line) {
    if (at >= text.size()) return false;
    const std::size_t end = std::min(text.find('\n', at), text.size());
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Past the newline, or past the end when there is none. A final newline thus yields no extra
    // line, while an empty line between rows is returned and fails as a row.
    at = end + 1;
    ++number;
    return true;
  }
};

// A whole number of at least 1 from the field `text`, else 0.
int Coordinate(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be consumed, so "3 " and "3x" give 0, as do an empty field and a number
  // too large for int.
  return error == std::errc() && end == text.data() + text.size() && value >= 1 ? value : 0;
}

}  // namespace

AgentStrengths ParseStrengths(std::string_view text, const std::string& name) {
  LineReader lines{text};
  std::string_view line;
  // Builds the error and leaves the throw to the caller. It reads lines.number when called, so it
  // names the line being parsed; column 0 is left out of the message.
  const auto fault = [&](const std::string& what, std::size_t column = 0) {
    return InputError(name + ":" + std::to_string(lines.number) +
                      (column > 0 ? ":" + std::to_string(column) : std::string()) + ": " + what);
  };
  if (!lines.Next(line) || line != kStrengthHeader)
    throw fault("the first line must be " + std::string(kStrengthHeader));

  struct Row {
    int x, y;
    std::uint64_t persuasiveness, supportiveness;
    int line;
  };
  std::vector<Row> rows;
  int width = 0, height = 0;
  while (lines.Next(line)) {
    std::string_view fields[4];
    std::size_t columns[4];
    std::size_t start = 0;
    for (int f = 0; f < 4; ++f) {
      // The last field takes the rest of the line, so a fifth field shows up as a comma inside it.
      const std::size_t comma = f < 3 ? line.find(',', start) : line.size();
      if (comma == std::string_view::npos) throw fault("a row needs four fields: x,y,persuasiveness,supportiveness");
      fields[f] = line.substr(start, comma - start);
      columns[f] = start + 1;
      start = comma + 1;
    }
    if (fields[3].find(',') != std::string_view::npos) throw fault("a row has more than four fields", columns[3]);
    Row row{Coordinate(fields[0]), Coordinate(fields[1]), 0, 0, lines.number};
    if (row.x == 0) throw fault("'" + std::string(fields[0]) + "' is not a column x of at least 1", columns[0]);
    if (row.y == 0) throw fault("'" + std::string(fields[1]) + "' is not a row y of at least 1", columns[1]);
    for (int f = 2; f < 4; ++f) {
      double value = 0.0;
      // Written as a negated comparison so that a NaN would be refused too.
      if (!ReadDecimal(fields[f], value) || !(value < 256.0))
        throw fault("'" + std::string(fields[f]) + "' is not a strength from 0 to below 256", columns[f]);
      // Exact below 2^53: the value times 2^32, rounded to the nearest unit.
      const auto units = static_cast<std::uint64_t>(std::floor(value / kStrengthUnit + 0.5));
      (f == 2 ? row.persuasiveness : row.supportiveness) = std::min(units, kStrengthLimit - 1);
    }
    // The lattice spans the largest x and y of all rows, so rows that fit alone can fail together:
    // 10,1 after 1,10 already asks for 100 agents. The products are taken in 64 bits, and the
    // check bounds the arrays allocated below.
    if (std::int64_t{row.x} * row.y > kMaxAgents ||
        std::int64_t{std::max(width, row.x)} * std::max(height, row.y) > kMaxAgents)
      throw fault("agent " + std::to_string(row.x) + "," + std::to_string(row.y) + " lies beyond the largest lattice");
    width = std::max(width, row.x);
    height = std::max(height, row.y);
    rows.push_back(row);
  }
  if (rows.empty()) throw fault("no agent has strengths");

  AgentStrengths strengths;
  strengths.width = width;
  strengths.height = height;
  const auto agents = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<int> lineOf(agents, 0);
  strengths.persuasiveness.assign(agents, 0);
  strengths.supportiveness.assign(agents, 0);
  for (const Row& row : rows) {
    // Row by row from 0: in a lattice 3 wide, agent 2,2 is cell 1 * 3 + 1 = 4.
    const auto s = static_cast<std::size_t>(row.y - 1) * static_cast<std::size_t>(width) + (row.x - 1);
    if (lineOf[s] != 0)
      throw InputError(name + ":" + std::to_string(row.line) + ": agent " + std::to_string(row.x) + "," +
                       std::to_string(row.y) + " has strengths on line " + std::to_string(lineOf[s]) + " already");
    lineOf[s] = row.line;
    strengths.persuasiveness[s] = row.persuasiveness;
    strengths.supportiveness[s] = row.supportiveness;
  }
  for (std::size_t s = 0; s < agents; ++s)
    if (lineOf[s] == 0)
      throw InputError(name + ": agent " + std::to_string(s % width + 1) + "," + std::to_string(s / width + 1) +
                       " of the " + std::to_string(width) + " x " + std::to_string(height) +
                       " lattice has no strengths");
  return strengths;
}

AgentStrengths ReadStrengthFile(const std::string& path) {
  std::string text;
  // One byte more than the limit is asked for, so that a file that is too long can be told from
  // one of exactly the longest length.
  if (const std::error_code error = platform::ReadPrefix(path, kLongestFile + 1, text))
    throw InputError(path + ": cannot read: " + error.message());
  if (text.size() > kLongestFile) throw InputError(path + ": larger than any strength file");
  return ParseStrengths(text, path);
}

std::string FormatStrengths(const AgentStrengths& strengths) {
  std::string text(kStrengthHeader);
  text += '\n';
  for (int y = 1; y <= strengths.height; ++y)
    for (int x = 1; x <= strengths.width; ++x) {
      const auto s = static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(strengths.width) + (x - 1);
      text.append(std::to_string(x)).append(",").append(std::to_string(y)).append(",");
      text.append(ShortestText(static_cast<double>(strengths.persuasiveness[s]) * kStrengthUnit)).append(",");
      text.append(ShortestText(static_cast<double>(strengths.supportiveness[s]) * kStrengthUnit)).append("\n");
    }
  return text;
}

// The size goes in first, so a 2 x 3 and a 3 x 2 lattice with the same units are hashed from
// different input. Changing the order or width of what is added changes every digest.
std::string StrengthsDigest(const AgentStrengths& strengths) {
  std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the size and every unit's eight bytes
  const auto add = [&hash](std::uint64_t value) {
    // Bytes are taken by shifting, lowest first, so the digest does not depend on the machine's
    // byte order.
    for (int i = 0; i < 8; ++i, value >>= 8) hash = (hash ^ (value & 0xFF)) * 0x100000001B3ull;
  };
  add(static_cast<std::uint64_t>(strengths.width));
  add(static_cast<std::uint64_t>(strengths.height));
  for (std::size_t s = 0; s < strengths.persuasiveness.size(); ++s) {
    add(strengths.persuasiveness[s]);
    add(strengths.supportiveness[s]);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace vestrel
