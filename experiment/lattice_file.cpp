#include "experiment/lattice_file.h"

#include <algorithm>
#include <cstdio>

#include "experiment/platform.h"
#include "model/input_error.h"
#include "model/params.h"

namespace vestrel {
namespace {

// The longest valid file: the most agents, one to a line, each line ended by
// CRLF. Reading one byte more is enough to see that a longer file is wrong,
// so even an endless input ends.
constexpr std::size_t kLongestFile = 3 * static_cast<std::size_t>(kMaxAgents);

[[noreturn]] void Fail(const std::string& name, std::size_t line, std::size_t column, const std::string& what) {
  throw InputError(name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

// A character as an error message shows it; control and non-ASCII bytes by code.
std::string Shown(char c) {
  if (c > ' ' && c < 0x7f) return std::string("'") + c + "'";
  char code[16];
  std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
  return code;
}

}  // namespace

LatticeGrid ParseLattice(std::string_view text, int opinionCount, const std::string& name,
                         std::optional<LatticeShape> sized) {
  // Each line without its end: '\n', or CRLF.
  const auto lineAt = [&](std::size_t pos) {
    std::string_view line = text.substr(pos, std::min(text.find('\n', pos), text.size()) - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  };
  const std::size_t width = lineAt(0).size();
  if (width == 0) Fail(name, 1, 1, "the first line holds no digits");
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + !text.ends_with('\n');
  // The file goes wrong where it passes the largest lattice: in line 1, or at the first line too many.
  const auto most = static_cast<std::size_t>(kMaxAgents);
  const std::size_t widest = sized ? static_cast<std::size_t>(sized->width) : most;
  const std::size_t tallest = sized ? static_cast<std::size_t>(sized->height) : most / std::min(width, widest);
  const std::string tooLarge = "more than " + std::to_string(kMaxAgents) + " agents";
  const std::string asked =
      sized ? "--size asks for " + std::to_string(sized->width) + " x " + std::to_string(sized->height) : std::string();

  const std::size_t height = std::min(lines, tallest);
  LatticeGrid lattice(static_cast<int>(std::min(width, widest)), static_cast<int>(height));
  std::size_t pos = 0;
  for (std::size_t y = 1; y <= height; ++y) {
    const std::string_view line = lineAt(pos);
    pos = std::min(text.find('\n', pos), text.size()) + 1;
    for (std::size_t x = 1; x <= line.size(); ++x) {
      if (y == 1 && x > widest)
        Fail(name, y, x, sized ? "line has " + std::to_string(line.size()) + " digits, but " + asked : tooLarge);
      const char c = line[x - 1];
      if (c == '\r') Fail(name, y, x, "a carriage return inside the line: lines must end in LF or CRLF");
      if ((c == ' ' || c == '\t') && line.find_first_not_of(" \t", x - 1) == std::string_view::npos)
        Fail(name, y, x, "a trailing blank (" + Shown(c) + ") after the digits");
      if (c < '0' || c > '9') Fail(name, y, x, Shown(c) + " is not a digit");
      const int opinion = c - '0';
      if (opinion < 1 || opinion > opinionCount)
        Fail(name, y, x,
             "digit " + std::to_string(opinion) + " is not an opinion of the preset (1 to " +
                 std::to_string(opinionCount) + ")");
      if (x <= width) lattice[static_cast<int>(x)][static_cast<int>(y)] = static_cast<Opinion>(opinion);
    }
    if (line.size() != width)
      Fail(name, y, std::min(line.size(), width) + 1,
           "line has " + std::to_string(line.size()) + " digits, line 1 has " + std::to_string(width));
  }
  if (lines > tallest)
    Fail(name, tallest + 1, 1, sized ? "more than " + std::to_string(tallest) + " lines, but " + asked : tooLarge);
  return lattice;
}

LatticeGrid ReadLatticeFile(const std::string& path, int opinionCount, std::optional<LatticeShape> sized) {
  std::string text;
  if (const std::error_code error = platform::ReadPrefix(path, kLongestFile + 1, text))
    throw InputError(path + ": cannot read: " + error.message());
  if (text.size() > kLongestFile) throw InputError(path + ": larger than any lattice file");
  return ParseLattice(text, opinionCount, path, sized);
}

std::string FormatLattice(const LatticeGrid& lattice) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lattice.Width() + 1) * lattice.Height());
  for (int y = 1; y <= lattice.Height(); ++y) {
    for (int x = 1; x <= lattice.Width(); ++x) text += static_cast<char>('0' + lattice[x][y]);
    text += '\n';
  }
  return text;
}

}  // namespace vestrel
